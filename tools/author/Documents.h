#pragma once
// The seven documents of the show. Each function builds one document from
// scratch; the node names, slots and value types the player looks up are
// listed with each.

#include <string>

#include "tools/author/DocumentBuilder.h"
#include "tools/author/Style.h"

namespace author {

// "scene", "kamera" (Camera, "Orientation" on its own vec3 default),
// "quibostub" (Stub: float "Dist", float "Ratio"), "napstub" (Stub: float
// "Ratio"), "quibo" (Drawable, "Instances" on its own float default).
DocumentBuilder BuildQuibo(const Assets& assets);
// "scene"; per logo a proxy Drawable ("Move"), the logo Drawable ("Rotate")
// and its Stub (float "Time"): "vodod-proxy"/"doravu"/"vodod-stub",
// "rarazururi-proxy"/"rarazururi"/"rarazururi-stub",
// "brenvik-proxy"/"brenvik"/"brenvik-stub".
DocumentBuilder BuildVodod(const Assets& assets);
// "scene" only.
DocumentBuilder BuildGreetingsHatter(const Assets& assets);
// "scene" and "ido" (a Float node).
DocumentBuilder BuildGreetings2(const Assets& assets);
// "scene" only.
DocumentBuilder BuildSzavazz(const Assets& assets);
DocumentBuilder BuildJulia(const Assets& assets);
DocumentBuilder BuildGomb(const Assets& assets);

struct NamedDocument {
    const char* fileName;
    DocumentBuilder (*build)(const Assets&);
};
// In the order the player creates its parts.
extern const NamedDocument kDocuments[7];

}  // namespace author
