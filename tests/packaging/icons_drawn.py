"""The icons committed in dist/icons are the ones its draw_icons.py draws now: the script is
run into a temporary folder and each picture compared pixel by pixel with the committed one."""
import os
import subprocess
import sys
import tempfile

from PIL import Image, ImageChops

folder = sys.argv[1]
with tempfile.TemporaryDirectory() as out:
    subprocess.run([sys.executable, os.path.join(folder, "draw_icons.py"), out], check=True)
    failed = 0
    for name in sorted(os.listdir(out)):
        with Image.open(os.path.join(out, name)) as drawn, Image.open(os.path.join(folder, name)) as kept:
            same = drawn.size == kept.size and \
                ImageChops.difference(drawn.convert("RGBA"), kept.convert("RGBA")).getbbox() is None
        print("%s: %s" % (name, "as drawn" if same else "DIFFERS from what draw_icons.py draws"))
        failed += not same
    sys.exit(1 if failed else 0)
