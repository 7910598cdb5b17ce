#include "Demoparts.h"

PartList CreateDemoparts() {
    // The scenes join this list as they are written; until then the show
    // runs its full length on a black screen.
    return {};
}
