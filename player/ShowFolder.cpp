/*
 * Builds an ordered list of candidate show folders and returns the first one that holds the
 * timeline file. Find calls SearchOrder, tests each folder in turn, and logs a single line naming
 * every folder tried when none matches.
 */
#include "player/ShowFolder.h"

#include "base/System.h"
#include "player/PlayerMessages.h"
#include "player/Timeline.h"

#include <filesystem>
#include <system_error>

namespace ShowFolder {

std::vector<std::string> SearchOrder() {
    std::vector<std::string> folders = {LocalName};
    const std::string program = System::ProgramDirectory();
    // Without a known program directory, only the working directory's folder is searched.
    if (!program.empty()) {
        const std::filesystem::path place(program);
        folders.push_back((place / LocalName).string());
        folders.push_back((place / VYN_SHOW_FROM_PROGRAM).lexically_normal().string());
    }
    return folders;
}

std::string Find() {
    const std::vector<std::string> folders = SearchOrder();
    std::string searched;
    for (const std::string& folder : folders) {
        std::error_code error;
        // Using the error_code form, a failed filesystem query counts as "not here" instead of
        // throwing.
        if (std::filesystem::is_regular_file(std::filesystem::path(folder) / TimelineFileName, error))
            return folder;
        searched += (searched.empty() ? "" : ", ") + folder;
    }
    Log(PlayerMessages::NoShowFound, TimelineFileName, searched.c_str());
    return {};
}

}  // namespace ShowFolder
