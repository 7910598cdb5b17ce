/*
 * Pairs each of the seven document build functions with its .vyn file name in one fixed table.
 */
#include "tools/author/Documents.h"

namespace author {

const NamedDocument kDocuments[7] = {
    {"quibo.vyn", BuildQuibo},
    {"vodod.vyn", BuildVodod},
    {"greetings-hatter.vyn", BuildGreetingsHatter},
    {"greetings2.vyn", BuildGreetings2},
    {"szavazz.vyn", BuildSzavazz},
    {"julia.vyn", BuildJulia},
    {"gomb.vyn", BuildGomb},
};

}  // namespace author
