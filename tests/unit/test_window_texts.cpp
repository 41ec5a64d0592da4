// The window's texts: the program's English reasons in French, phrase by phrase, numbers and
// names kept, and the colon with its space before it.
#include <gtest/gtest.h>

#include "ui/window_texts.h"

namespace ostra::test {
namespace {

TEST(WindowTextsTest, ReasonsInFrench) {
    struct Case {
        const char *english, *french;
    };
    const Case cases[] = {
        {"No such file or directory", "ce fichier n'existe pas"},
        {"is a folder", "est un dossier"},
        {"cannot be written: No space left on device", "ne peut pas être écrit : plus de place sur le disque"},
        {"already exists", "existe déjà"},
        {"truncated or not a SAP image: 1000 bytes is not a 66-byte header and whole tracks of 16 262-byte sectors",
         "tronqué ou pas une image SAP : 1000 octets ne font pas un en-tête de 66 octets et des pistes entières de "
         "16 secteurs de 262 octets"},
        {"not an Ostra state file", "pas un fichier d'état d'Ostra"},
        {"truncated: 12 bytes", "tronqué : 12 octets"},
        {"corrupt: the checksum does not match", "abîmé : la somme de contrôle ne correspond pas"},
        {"format version 9, this Ostra reads version 1", "format de version 9, cet Ostra lit la version 1"},
        {"section 'CPU' is missing", "la section 'CPU' manque"},
        {"unknown section 'XYZ'", "section inconnue 'XYZ'"},
        {"no such folder shots", "pas de dossier shots"},
        {"drive 0 left empty: x.sap: is a folder", "lecteur 0 laissé vide : x.sap : est un dossier"},
        {"cannot be read: not replaced", "ne peut pas être lu : il n'est pas remplacé"},
        {"something new", "something new"},  // a phrase it does not know stays
        {"", ""},
    };
    for (const Case &c : cases) EXPECT_EQ(french::in_french(c.english), c.french) << c.english;
}

}  // namespace
}  // namespace ostra::test
