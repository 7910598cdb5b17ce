/*
 * Implements the shared command-line handling on CLI11. A help formatter shows each option's type,
 * default and repetition, and Prepare installs it on an app along with --version. Read turns
 * CLI11's help, version and error exceptions into printed output and an exit status. The helpers
 * register picture-size and sample-count options. Prepare runs on the top app before Read, and
 * FinishOutput is the last step whenever standard output was written, including after help or
 * version.
 */
#include "platform/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace CommandLine {

namespace {

class HelpLayout : public CLI::Formatter {
public:
    // Builds the text after an option's name from only its type name, its default after '=' and '
    // ...' when it takes any number of values.
    std::string make_option_opts(const CLI::Option* option) const override {
        std::string text;
        // A flag takes no value, so nothing follows its name.
        if (option->get_type_size() == 0)
            return text;
        // A positional's name says what it is.
        if (option->nonpositional())
            text = " " + option->get_type_name();
        if (!option->get_default_str().empty())
            text += "=" + option->get_default_str();
        // expected_max_vector_size is CLI11's mark for an option with no upper count of values.
        if (option->get_expected_max() == CLI::detail::expected_max_vector_size)
            text += " ...";
        return text;
    }
};

}  // namespace

void Prepare(CLI::App& app) {
    // The formatter is installed before column_width is set, because the width is applied to
    // whichever formatter the app holds at that moment.
    app.formatter(std::make_shared<HelpLayout>());
    app.get_formatter()->column_width(26);
    // CLI11 reports this flag by throwing CallForVersion with the name-and-version text, which
    // Read prints.
    app.set_version_flag("--version", app.get_name() + " " + VYN_VERSION);
}

int Read(CLI::App& app, int argc, const char* const* argv) {
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return FinishOutput(app.get_name(), ExitOk);
    } catch (const CLI::CallForAllHelp&) {
        std::cout << app.help("", CLI::AppFormatMode::All);
        return FinishOutput(app.get_name(), ExitOk);
    } catch (const CLI::CallForVersion& version) {
        std::cout << version.what() << '\n';
        return FinishOutput(app.get_name(), ExitOk);
    } catch (const CLI::ParseError& fault) {
        // The usage to point at is the command's, when one was named.
        std::string usage = app.get_name();
        std::string what = fault.what();
        // Called with no argument, get_subcommands gives the commands actually parsed. Called with
        // the empty filter {}, it gives every command defined.
        const std::vector<CLI::App*> named = app.get_subcommands();
        // Example: 'vyn frob', where frob is not a command, parses no command and argv[1] lacks
        // '-', so the message becomes unknown command 'frob'. 'vyn --frob' keeps CLI11's own text.
        // The argc == 1 test comes first, so argv[1] is read only when it exists.
        if (!named.empty())
            usage += " " + named.front()->get_name();
        else if (!app.get_subcommands({}).empty() && argc == 1)
            what = "no command given";
        else if (!app.get_subcommands({}).empty() && argv[1][0] != '-')
            what = "unknown command '" + std::string(argv[1]) + "'";
        std::cerr << usage << ": " << what << "\nTry '" << usage << " --help'.\n";
        return ExitUsage;
    }
    // -1 cannot clash with the ExitStatus values, which are all non-negative.
    return -1;
}

int FinishOutput(const std::string& program, int status) {
    // The C++ stream is flushed into stdout first, so an error from either layer surfaces. errno
    // is cleared so a stale value is not printed as the reason.
    std::cout.flush();
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    const int reason = errno;
    // ferror also catches failures from earlier writes that this fflush would not report.
    if (flushed && !std::ferror(stdout) && std::cout.good())
        return status;
    std::cerr << program
              << ": cannot write standard output: " << (reason != 0 ? std::strerror(reason) : "a write failed") << "\n";
    return ExitFailed;
}

// Splits at the first 'x'. '1920x1080' passes, while '1920x', '0x10' and '1920x1080x2' fail. The
// 5-digit limit keeps stoi from overflowing or throwing, and width and height are written only
// after both sides pass, so a rejected text leaves the caller's defaults.
bool ParsePictureSize(const std::string& text, int& width, int& height) {
    const std::size_t x = text.find('x');
    if (x == std::string::npos)
        return false;
    int sides[2] = {0, 0};
    const std::string parts[2] = {text.substr(0, x), text.substr(x + 1)};
    for (int i = 0; i < 2; ++i) {
        const std::string& part = parts[i];
        if (part.empty() || part.size() > 5 || part.find_first_not_of("0123456789") != std::string::npos)
            return false;
        sides[i] = std::stoi(part);
        if (sides[i] < 1 || sides[i] > MaxPictureSide)
            return false;
    }
    width = sides[0];
    height = sides[1];
    return true;
}

CLI::Validator FiniteNumber() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            double value = 0.0;
            // An empty return tells CLI11 the value passes, and any text is the error. 'inf' and
            // 'nan' convert but fail isfinite.
            if (!CLI::detail::lexical_cast(text, value) || !std::isfinite(value))
                return "needs a finite number, not '" + text + "'";
            return {};
        },
        "");
}

CLI::Option* AddPictureSize(CLI::App& app, const std::string& name, int& width, int& height,
                            const std::string& description) {
    // The help default is captured from width and height now, for example 640x480. The lambda
    // keeps references to both, so they must outlive parsing. ValidationError is a ParseError, so
    // Read prints it as a usage fault.
    const std::string fallback = std::to_string(width) + "x" + std::to_string(height);
    return app
        .add_option_function<std::string>(
            name,
            [name, &width, &height](const std::string& text) {
                if (!ParsePictureSize(text, width, height))
                    throw CLI::ValidationError(name, "needs WIDTHxHEIGHT, each 1 to " + std::to_string(MaxPictureSide) +
                                                         ", not '" + text + "'");
            },
            description)
        ->type_name("WxH")
        ->default_str(fallback);
}

CLI::Option* AddSamples(CLI::App& app, const std::string& name, int& samples) {
    // capture_default_str records the current samples as the help default, and IsMember rejects
    // every other count.
    return app.add_option(name, samples, "samples a pixel for smooth edges: 1 (off), 2, 4, 8 or 16")
        ->type_name("N")
        ->check(CLI::IsMember({1, 2, 4, 8, 16}).description(""))
        ->capture_default_str();
}

}  // namespace CommandLine
