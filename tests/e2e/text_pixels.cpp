// Prints the pixels of a text in Allegro's own font, as the program's dialogs draw it, so that
// a test can look for that text on a screenshot: one line per pixel row, '#' where the glyphs
// set a pixel and '.' elsewhere. The text is UTF-8, Allegro's default encoding.
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: text_pixels TEXT\n");
        return 2;
    }
    install_allegro(SYSTEM_NONE, &errno, std::atexit);
    const int w = text_length(font, argv[1]);
    const int h = text_height(font);
    BITMAP *bmp = create_bitmap_ex(8, w > 0 ? w : 1, h);
    clear_to_color(bmp, 0);
    textout_ex(bmp, font, argv[1], 0, 0, 1, -1);
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) std::putchar(getpixel(bmp, x, y) ? '#' : '.');
        std::putchar('\n');
    }
    destroy_bitmap(bmp);
    return 0;
}
END_OF_MAIN()
