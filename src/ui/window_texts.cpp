// The window's French texts, and the program's English reasons put into French phrase by
// phrase (the longest phrases first, so that a longer one is never cut by a shorter one).
#include "ui/window_texts.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

namespace ostra::french {

namespace {

struct Phrase {
    const char *english, *french;
};

// The host's reasons (strerror) for the files the program opens and writes, then the program's
// own: file checks, disk images, save states, captures.
constexpr Phrase phrases[] = {
    {"No such file or directory", "ce fichier n'existe pas"},
    {"Permission denied", "accès refusé"},
    {"Is a directory", "c'est un dossier"},
    {"Not a directory", "un élément du chemin n'est pas un dossier"},
    {"File name too long", "nom de fichier trop long"},
    {"Too many levels of symbolic links", "trop de liens symboliques"},
    {"No space left on device", "plus de place sur le disque"},
    {"Read-only file system", "système de fichiers en lecture seule"},
    {"File too large", "fichier trop gros"},
    {"Input/output error", "erreur d'entrée-sortie"},
    {"Disk quota exceeded", "quota du disque dépassé"},
    {"Operation not permitted", "opération interdite"},
    {"is a folder", "est un dossier"},
    {"is not a regular file", "n'est pas un fichier ordinaire"},
    {"cannot be opened", "ne peut pas être ouvert"},
    {"cannot be read", "ne peut pas être lu"},
    {"cannot be written", "ne peut pas être écrit"},
    {"already exists", "existe déjà"},
    {"is read-only", "est en lecture seule"},
    {"is empty", "est vide"},
    {"no file name", "aucun nom de fichier"},
    {"no such folder", "pas de dossier"},
    {"the folder", "le dossier"},
    {"no drive face", "pas de face de disquette"},
    {"the PNG was not written", "l'image PNG n'a pas été écrite"},
    {"truncated or not a SAP image", "tronqué ou pas une image SAP"},
    {" bytes is not a 66-byte header and whole tracks of 16 262-byte sectors",
     " octets ne font pas un en-tête de 66 octets et des pistes entières de 16 secteurs de 262 octets"},
    {"not a SAP image", "pas une image SAP"},
    {"its first sector is not track 0, sector 1", "son premier secteur n'est pas la piste 0, secteur 1"},
    {"is not a state file: not replaced", "n'est pas un fichier d'état : il n'est pas remplacé"},
    {"not an Ostra state file", "pas un fichier d'état d'Ostra"},
    {"too large to be a state file", "trop gros pour un fichier d'état"},
    {", this Ostra reads version", ", cet Ostra lit la version"},
    {"format version", "format de version"},
    {" bytes where its header says ", " octets alors que son en-tête en annonce "},
    {"the checksum does not match", "la somme de contrôle ne correspond pas"},
    {"a section header is cut short", "un en-tête de section est coupé"},
    {" runs past the end", " déborde de la fin"},
    {" is longer than this version's", " est plus longue que celle de cette version"},
    {"unknown section", "section inconnue"},
    {"section '", "la section '"},
    {" appears twice", " figure deux fois"},
    {" is missing", " manque"},
    {"made with other ROM images", "fait avec d'autres images ROM"},
    {"cassette reader left empty", "lecteur de cassette laissé vide"},
    {"cartridge restored from the state alone", "cartouche reprise de l'état seul"},
    {"its pages cannot be read again; it keeps page", "ses pages ne peuvent plus être lues ; elle garde la page"},
    {" left empty", " laissé vide"},
    {"drive ", "lecteur "},
    {"cartridge ", "cartouche "},
    {"not replaced", "il n'est pas remplacé"},
    {"not a disk image by its name", "pas une image de disquette par son nom"},
    {" differs)", " diffère)"},
    {"truncated", "tronqué"},
    {"corrupt", "abîmé"},
    {" bytes", " octets"},
};

// The phrases by length, longest first.
std::vector<Phrase> by_length() {
    std::vector<Phrase> list(std::begin(phrases), std::end(phrases));
    std::stable_sort(list.begin(), list.end(), [](const Phrase &a, const Phrase &b) {
        return std::strlen(a.english) > std::strlen(b.english);
    });
    return list;
}

}  // namespace

std::string in_french(const std::string &english) {
    static const std::vector<Phrase> list = by_length();
    std::string out;
    for (size_t i = 0; i < english.size();) {
        const std::string_view rest(english.data() + i, english.size() - i);
        const Phrase *found = nullptr;
        for (const Phrase &p : list) {
            if (rest.substr(0, std::strlen(p.english)) == p.english) {
                found = &p;
                break;
            }
        }
        if (found) {
            out += found->french;
            i += std::strlen(found->english);
        } else if (rest.substr(0, 2) == ": ") {
            out += " : ";
            i += 2;
        } else {
            out += english[i++];
        }
    }
    return out;
}

std::string screenshot_written(const std::string &path) { return "Copie d'écran dans " + path; }

std::string screenshot_refused(const std::string &why) { return "Pas de copie d'écran : " + in_french(why); }

std::string state_saved(const std::string &path) { return "État sauvé dans " + path; }

std::string state_loaded(const std::string &path) { return "État chargé de " + path; }

std::string scale_reduced(int asked, int used) {
    return "Échelle " + std::to_string(asked) + " trop grande pour l'écran : échelle " + std::to_string(used);
}

}  // namespace ostra::french
