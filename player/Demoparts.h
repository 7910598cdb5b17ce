#pragma once
// The show's parts, made from the rows of its timeline (Timeline.h).

#include "player/Show.h"
#include "player/TimelinePart.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Document;
struct Timeline;
struct TimelineRow;

// One window object per row; a row that shares another's window gets that
// row's object.
std::vector<PartWindow> MakePartWindows(const Timeline& timeline);

// The documents the parts of one show have loaded, so that a document named
// by many rows is not loaded many times. A row that writes no tracks shares
// the one load of its document with every other such row: nothing is
// written into it. A row whose tracks write into its document needs a copy
// of its own; a document is copied (loaded again for such a row after any
// other row loaded it) at most TimelineBudget::MaxDocumentCopies times.
// Documents are told apart by the file they are, however they are named.
class DocumentLoads {
public:
    // False when the row would be one more copy of its document than the
    // budget allows.
    bool Allows(const TimelineRow& row, const std::wstring& dataDirectory) const;
    // The shared load of the document at path, or null.
    std::shared_ptr<Document> Shared(const std::wstring& path) const;
    // A part loaded (or took over) the document at path; a part whose row
    // writes no tracks offers it for sharing.
    void Add(const std::wstring& path, const TimelinePart& part, bool shareable);

private:
    struct Loads {
        int count = 0;                     // loads of the file so far
        std::shared_ptr<Document> shared;  // for rows without tracks
    };
    using FileKey = std::pair<std::string, std::pair<unsigned long, unsigned long>>;  // path, or device and inode
    static FileKey KeyOf(const std::wstring& path);

    std::map<FileKey, Loads> loads;
};

// One part from its row: checks the row (TimelineRowProblem), reads and loads
// its document from dataDirectory (relative paths are taken from the working
// directory), or shares one that loads holds, binds its tracks and warms it
// up (TimelinePart::WarmUp) on the framebuffer bound now: bind the one the
// show will draw into first, so that its first frame costs no more than the
// next. The part may be incomplete (see Missing()), a refused shader
// included. With loads, the document is shared or counted as DocumentLoads
// says; check Allows first.
std::unique_ptr<TimelinePart> CreatePart(const TimelineRow& row, PartWindow window, const std::wstring& dataDirectory,
                                         DocumentLoads* loads = nullptr);

// Every row's part, in the timeline's order, each fully made (its document
// loaded) before the next. A part that cannot be used (a bad row, or a
// document missing, or lacking a node, a slot or a value of the type a track
// writes, or holding a pass whose shader the driver refuses) is left out,
// with one error line naming the part and the problem; the rest of the show
// plays. Parts beyond the budget of document copies are left out with one
// warning for them all. When no part is left, one more error line says so
// and the list is empty. A SIGINT or SIGTERM received meanwhile
// (Interruption) stops the making: the parts made so far are returned.
PartList CreateDemoparts(const Timeline& timeline, const std::wstring& dataDirectory);
