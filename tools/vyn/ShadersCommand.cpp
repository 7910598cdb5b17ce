#include "tools/vyn/ShadersCommand.h"

#include "nodes/Graph.h"
#include "render/Pass.h"
#include "shaders/ShaderBuilder.h"
#include "tools/vyn/DocumentFile.h"
#include "tools/vyn/LogCounter.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>
#include <typeinfo>

namespace {

void WriteStage(std::ostream& out, int k, const char* stage, const std::string& name, StubNode* root,
                const char* prefix) {
    out << "// pass " << k << ' ' << stage;
    if (!name.empty())
        out << " \"" << name << '"';
    out << '\n';
    // The prefixes are the ones a pass hands the builder, so the text is the
    // one the pass compiles. A text cut short by a failed build gets a line
    // end so that the next header still starts a line.
    std::unique_ptr<ShaderSource> source = ShaderBuilder::FromStub(root, prefix);
    if (source != nullptr && !source->source.empty()) {
        out << source->source;
        if (source->source.back() != '\n')
            out << '\n';
    }
}

}  // namespace

void RegisterShadersCommand(CLI::App& vyn, CommandAction& chosen) {
    auto file = std::make_shared<std::string>();
    CLI::App* shaders = vyn.add_subcommand(
        "shaders", "Print the generated vertex and fragment shader of every \"Pass\" node of the first graph");
    shaders->add_option("FILE", *file, "a document (.vyn)")->required();
    shaders->callback([file, &chosen] {
        chosen.freshShaderBuilds = true;
        chosen.run = [file] { return RunShaders(*file, std::cout); };
    });
}

int RunShaders(const std::string& file, std::ostream& out) {
    LogCounter counter;
    const LoadedDocument loaded = LoadDocumentFile(file);
    if (loaded.status != LoadedDocument::Loaded)
        return ExitFailed;
    if (Graph* graph = FirstGraphOf(loaded.root.get())) {
        int k = 0;
        for (Node* node : graph->GetNodes()) {
            auto* pass = dynamic_cast<Pass*>(node);
            if (pass == nullptr || typeid(*pass) != typeid(Pass))
                continue;
            ++k;
            WriteStage(out, k, "vertex", pass->GetName(), pass->GetVertexShaderSlot().GetSource(), "vertex");
            WriteStage(out, k, "fragment", {}, pass->GetFragmentShaderSlot().GetSource(), "fragment");
            // Compiled as the player would, so that what the driver refuses is
            // logged with the stub lines it is about.
            pass->Evaluate();
        }
    }
    out.flush();
    return counter.Any() ? ExitProblems : ExitOk;
}
