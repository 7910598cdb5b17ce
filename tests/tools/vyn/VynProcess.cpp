/*
 * Runs programs as child processes for the tests, in two ways. RunProgram goes through the shell
 * with std::system, redirects output into stdout.txt and stderr.txt under the scratch folder, and
 * reads both back once the program has exited. StartVyn spawns the tool directly with its argument
 * vector, sends output to the same two files, and returns a pid that WaitForExit must be given.
 * Because both use the same file names, each run overwrites the previous run's output in that
 * folder. Slurp, Lines and FirstLine turn what was captured into text and lines.
 */
#include "VynProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

std::string Slurp(const std::filesystem::path& path) {
    // Binary mode keeps bytes as they are, which the PNG and JPEG checks rely on; a file that
    // cannot be opened yields an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

ToolRun RunVyn(const std::string& arguments, const std::filesystem::path& scratch, const std::string& environment) {
    return RunProgram(VYN_TOOL_PATH, arguments, scratch, environment);
}

extern char** environ;

int StartVyn(const std::vector<std::string>& arguments, const std::filesystem::path& scratch) {
    std::vector<std::string> all = {VYN_TOOL_PATH};
    all.insert(all.end(), arguments.begin(), arguments.end());
    // The argv entries point into the strings in all, so all must stay alive and unchanged until
    // posix_spawn has returned.
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string out = (scratch / "stdout.txt").string();
    const std::string err = (scratch / "stderr.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // O_TRUNC empties any output left by an earlier run before the child writes.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // A test run from a shell in the background inherits SIGINT ignored, and
    // the program keeps a signal ignored that it was started with: it must
    // see the signals as a terminal sends them.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // The set of signals passed above takes effect only when this flag is set.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    // posix_spawn, unlike posix_spawnp, does not search PATH, so argv[0] must be a full path to
    // the tool.
    const int failed = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // On success, posix_spawn has already stored the child's pid.
    return failed == 0 ? pid : -1;
}

int WaitForExit(int pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    // Example: a child ended by SIGINT (signal 2) gives 128 + 2 = 130, the same number a shell
    // reports.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// With no line break, find returns npos and the whole text is returned.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// A final line break does not add an empty last line, but a blank line inside the text does:
// "a\n\nb\n" gives {"a", "", "b"}.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

ToolRun RunProgram(const std::string& program, const std::string& arguments, const std::filesystem::path& scratch,
                   const std::string& environment) {
    const std::filesystem::path out = scratch / "stdout.txt";
    const std::filesystem::path err = scratch / "stderr.txt";
    // Arguments are pasted in unquoted so the shell splits them; tests quote paths themselves, and
    // a non-empty environment is placed after "env", as in "env -u DISPLAY".
    const std::string command = (environment.empty() ? "" : "env " + environment + " ") + "'" + program + "' " +
                                arguments + " >'" + out.string() + "' 2>'" + err.string() + "'";
    ToolRun run;
    const int raw = std::system(command.c_str());
    // On POSIX, std::system returns a wait status; a child killed by a signal, or a shell that
    // could not be run, gives -1.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = Slurp(out);
    run.err = Slurp(err);
    return run;
}
