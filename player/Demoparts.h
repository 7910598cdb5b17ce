#pragma once
// The show's timeline: its parts, created in their fixed order.

#include "player/Show.h"

#include <memory>
#include <string>
#include <vector>

// Creates QuiboPart, VododPart, GreetingHatterPart, GreetingPart,
// SzavazzPart, JuliaPart and GombPart in that order, each fully constructed
// (its document loaded) before the next, reading their documents from
// dataDirectory (relative paths are taken from the working directory).
//
// A part that is missing its document, a node, a slot or a value of the type
// it writes is left out, with one error line naming the part and what is
// missing; the rest of the show plays. When no part is left, one more error
// line says so and the list is empty. The parts live until the program ends.
PartList CreateDemoparts(const std::wstring& dataDirectory = L"data");

// How each part of the timeline is made, in creation order: its class name
// and a function that makes it anew, its document loaded, complete or not.
// CreateDemoparts makes the show from these; a live session remakes one part
// when its document is saved.
struct DemopartMaker {
    const char* className;
    std::unique_ptr<Demopart> (*make)(const std::wstring& dataDirectory);
};
const std::vector<DemopartMaker>& DemopartMakers();

// Makes one part; null, after the error line saying what it is missing, when
// it is incomplete. documentName, when given, receives the name of the
// document the part read (or tried to), complete or not.
std::unique_ptr<Demopart> CreateDemopart(const DemopartMaker& maker, const std::wstring& dataDirectory,
                                         std::string* documentName = nullptr);
