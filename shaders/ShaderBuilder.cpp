/*
 * Builds the shader text in fixed stages from a stub graph. A post-order walk on an explicit stack
 * lists every reachable node once, with its feeders before it. Names are handed out in that order,
 * and each stub's metadata fills the shared declaration tables. The text is then written as a
 * version line, the declarations, one function per stub and a main. The private constructor fills
 * all the members, and the later stages rely on order and orderInfos staying parallel.
 */
#include "shaders/ShaderBuilder.h"

#include "base/Utf8.h"
#include "base/ValueTypes.h"
#include "nodes/CycleReport.h"
#include "nodes/Slot.h"
#include "shaders/GlobalUniforms.h"
#include "shaders/ShadersMessages.h"
#include "shaders/StubNode.h"

#include <algorithm>

namespace {

// The type code is checked before the cast, so null and nodes that are not stubs give null without
// running a dynamic_cast.
StubNode* AsStub(Node* node) {
    if (node == nullptr || node->GetType() != NodeTypes::Stub)
        return nullptr;
    return dynamic_cast<StubNode*>(node);
}

}  // namespace

std::unique_ptr<ShaderSource> ShaderBuilder::FromStub(StubNode* root, const std::string& prefix) {
    if (root == nullptr) {
        Log(ShadersMessages::StubIsNull);
        return nullptr;
    }
    // The constructor does all the work. Whatever its members hold afterwards, complete or not, is
    // moved out below, and the builder ends with this call.
    ShaderBuilder builder(root, prefix);
    auto result = std::make_unique<ShaderSource>();
    result->inputs = std::move(builder.inputs);
    result->outputs = std::move(builder.outputs);
    result->uniforms = std::move(builder.uniforms);
    result->samplers = std::move(builder.samplers);
    result->source = std::move(builder.text);
    result->stubLines = std::move(builder.stubLines);
    return result;
}

std::int32_t ShaderBuilder::NextLineNumber() {
    // Only what was written since the last call is counted, so that mapping
    // the stubs of a long chain costs time in proportion to the text.
    linesCounted += static_cast<std::int32_t>(
        std::count(text.begin() + static_cast<std::ptrdiff_t>(countedUpTo), text.end(), '\n'));
    countedUpTo = text.size();
    // Example: "#version 150\n", two declarations, a blank line and "#define SHADER vec4
    // _func_1()\n" hold five line ends, so 6 is returned, the line the body written next starts
    // on.
    return linesCounted + 1;
}

const char* ShaderBuilder::GetTypeString(std::int32_t type) {
    if (const char* name = ValueTypes::GlslName(type))
        return name;
    Log(ShadersMessages::UnhandledType, type);
    return "UNKNOWN_TYPE";
}

// A stub without metadata stops here with every member left empty, so FromStub returns a source
// with no text.
ShaderBuilder::ShaderBuilder(StubNode* root, std::string prefix_) : prefix(std::move(prefix_)) {
    const StubMetadata* metadata = root->GetMetadata();
    if (metadata == nullptr) {
        Log(ShadersMessages::StubHasNoMetadata);
        return;
    }
    Log(ShadersMessages::BuildingShaderSource, Printable(metadata->name).c_str());
    if (!Build(root))
        Log(ShadersMessages::ShaderSourceFailed);
}

bool ShaderBuilder::Build(StubNode* root) {
    // Each stage needs the one before it. The walk fills order, names must exist before any text
    // refers to them, and stub globals are pushed before node uniforms, which puts globals first
    // among the uniform declarations.
    if (!CollectDependencies(root))
        return false;
    AssignNames();
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (StubNode* stub = AsStub(order[i]); stub != nullptr && !CollectStubMetadata(stub, *orderInfos[i]))
            return false;
    }
    CollectNodeUniforms();
    ReserveText();
    text += "#version 150\n";
    GenerateDeclarations();
    // Because of the &&, main is not written when a function fails, and the text then ends inside
    // the functions.
    return GenerateSourceFunctions() && GenerateSourceMain();
}

void ShaderBuilder::ReserveText() {
    // Each stub's body and a few lines around it, each other node a
    // declaration: grown once, rather than copied at every doubling.
    std::size_t bytes = 1024;
    std::size_t stubs = 0;
    for (Node* node : order) {
        const StubNode* stub = AsStub(node);
        const StubMetadata* metadata = stub != nullptr ? stub->GetMetadata() : nullptr;
        // Example: two stubs with 500-byte bodies and one value node reserve 1024 + 2 × 692 + 64 =
        // 2472 bytes. A guess that is too small only costs a later regrowth.
        bytes += metadata != nullptr ? metadata->source.size() + 192 : 64;
        stubs += stub != nullptr ? 1 : 0;
    }
    text.reserve(bytes);
    stubLines.reserve(stubs);
}

// The walk never enters null. So a null node, which ConnectedTo gives for an unconnected
// parameter, always misses here.
NodeBuildInfo* ShaderBuilder::FindInfo(Node* node) {
    auto it = infos.find(node);
    return it == infos.end() ? nullptr : &it->second;
}

Node* ShaderBuilder::ConnectedTo(const StubNode& stub, const StubVariable& parameter) {
    std::optional<Slot*> slot = stub.LookupParamSlot(&parameter);
    if (!slot || *slot == nullptr)
        return nullptr;
    return (*slot)->GetConnected();
}

bool ShaderBuilder::CollectDependencies(Node* root) {
    // Depth first, each node after the nodes that feed it, on a stack of our
    // own. Nodes other than stubs are leaves.
    struct Step {
        StubNode* stub;  // null for a leaf
        Node* node;
        NodeBuildInfo* info;  // the node's entry in infos, which stays where it is
        StubNode::ParamSlotTable::const_iterator next;
    };
    std::vector<Step> stack;
    auto enter = [&](Node* node) {
        NodeBuildInfo* info = &infos.emplace(node, NodeBuildInfo{}).first->second;
        info->walking = true;
        StubNode* stub = AsStub(node);
        stack.push_back({stub, node, info,
                         stub != nullptr ? stub->GetParamSlots().begin() : StubNode::ParamSlotTable::const_iterator{}});
    };
    enter(root);
    while (!stack.empty()) {
        // This reference is not used after enter, whose push_back may move the stack's elements.
        // The continue takes it afresh on the next pass.
        Step& step = stack.back();
        // Each pass handles one parameter of the top stub. A node is finished only when its
        // iterator reaches the end, so all its feeders are already in order.
        if (step.stub != nullptr && step.next != step.stub->GetParamSlots().end()) {
            const auto [parameter, slot] = *step.next++;
            // mat4 and void parameters have no slot to take an argument from.
            if (slot == nullptr) {
                const StubMetadata* metadata = step.stub->GetMetadata();
                Log(ShadersMessages::ParameterTakesNoConnection, Printable(parameter->name).c_str(),
                    metadata != nullptr ? Printable(metadata->name).c_str() : "");
                return false;
            }
            Node* source = slot->GetConnected();
            if (source == nullptr) {
                Log(ShadersMessages::IncompleteShaderGraph);
                return false;
            }
            // A node reached again after it is finished is skipped. A node that feeds several
            // stubs is therefore listed, named and declared once.
            auto known = infos.find(source);
            if (known == infos.end()) {
                enter(source);
            } else if (known->second.walking) {
                // A cycle: the node is not entered again, so the walk ends.
                std::vector<Node*> path;
                // Example: when root A takes B and B takes A, the stack is A, B when B's parameter
                // reaches A, and the path reported is A, B, A.
                for (auto it =
                         std::find_if(stack.begin(), stack.end(), [&](const Step& s) { return s.node == source; });
                     it != stack.end(); ++it)
                    path.push_back(it->node);
                path.push_back(source);
                // After the report the walk goes on and still returns true. The cycle's edge is
                // simply not followed.
                ReportCycle(ShadersMessages::CycleInStubs, path);
            }
            continue;
        }
        step.info->walking = false;
        order.push_back(step.node);
        orderInfos.push_back(step.info);
        stack.pop_back();
    }
    return true;
}

// Stubs and other nodes are numbered separately from 1, in dependency order. Example: order value,
// stub, value, root gives <prefix>_uniform_1, _func_1 and _var_1, <prefix>_uniform_2, then _func_2
// and _var_2. The root is finished last, so it always takes the highest stub number.
void ShaderBuilder::AssignNames() {
    int stubs = 0;
    int values = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        NodeBuildInfo& info = *orderInfos[i];
        if (AsStub(order[i]) != nullptr) {
            ++stubs;
            info.functionName = "_func_" + std::to_string(stubs);
            info.variableName = "_var_" + std::to_string(stubs);
        } else {
            ++values;
            info.variableName = prefix + "_uniform_" + std::to_string(values);
        }
    }
}

bool ShaderBuilder::CollectStubMetadata(StubNode* stub, NodeBuildInfo& info) {
    const StubMetadata* metadata = stub->GetMetadata();
    if (metadata == nullptr) {
        Log(ShadersMessages::CannotBuildShaderSource);
        return false;
    }
    info.returnType = metadata->returnType;
    // Globals become uniforms with no node and the global's table index. Inputs go into a map by
    // name and outputs into a list. Each is kept only when Declare meets its name for the first
    // time.
    for (const StubGlobal& global : metadata->globals)
        if (Declare(*stub, "uniform", global.type, global.name))
            uniforms.push_back({global.type, global.name, nullptr, global.index});
    for (const StubVariable& input : metadata->inputs)
        if (Declare(*stub, "in", input.type, input.name))
            inputsByName.try_emplace(input.name, input);
    for (const StubVariable& output : metadata->outputs)
        if (Declare(*stub, "out", output.type, output.name))
            outputs.push_back(output);
    return true;
}

// One table serves all three keywords, so an input and an output of the same name clash too. An
// identical repeat returns false with no message, which keeps shared globals and inputs single.
// The stub's metadata is dereferenced here, so it is only called after that was checked.
bool ShaderBuilder::Declare(const StubNode& stub, const char* keyword, std::int32_t type, const std::string& name) {
    std::string line = std::string(keyword) + ' ' + GetTypeString(type) + ' ' + name;
    const std::string& stubName = stub.GetMetadata()->name;
    auto [it, fresh] = declared.try_emplace(name, Declaration{line, stubName});
    if (fresh)
        return true;
    if (it->second.line != line)
        Log(ShadersMessages::ConflictingDeclaration, Printable(stubName).c_str(), Printable(line).c_str(),
            Printable(it->second.stub).c_str(), Printable(it->second.line).c_str());
    return false;
}

// Each node that is not a stub becomes a uniform of its own node type, marked with
// NodeUniformIndex. Textures go to samplers, which are declared after all other uniforms.
void ShaderBuilder::CollectNodeUniforms() {
    for (std::size_t i = 0; i < order.size(); ++i) {
        Node* node = order[i];
        if (AsStub(node) != nullptr)
            continue;
        ShaderUniform uniform{node->GetType(), orderInfos[i]->variableName, node, Shaders::NodeUniformIndex};
        if (uniform.type == NodeTypes::Texture)
            samplers.push_back(std::move(uniform));
        else
            uniforms.push_back(std::move(uniform));
    }
}

// Inputs come from the name-ordered map, so both their declarations and the inputs list are in
// name order. Outputs keep the stubs' order.
void ShaderBuilder::GenerateDeclarations() {
    auto declare = [this](const char* keyword, std::int32_t type, const std::string& name) {
        text += keyword;
        text += GetTypeString(type);
        text += ' ';
        text += name;
        text += ";\n";
    };
    for (const auto& [name, input] : inputsByName) {
        declare("in ", input.type, name);
        inputs.push_back(input);
    }
    for (const StubVariable& output : outputs)
        declare("out ", output.type, output.name);
    for (const ShaderUniform& uniform : uniforms)
        declare("uniform ", uniform.type, uniform.name);
    for (const ShaderUniform& sampler : samplers)
        declare("uniform ", sampler.type, sampler.name);
}

// Each stub becomes a function. Its texture parameters are defined as the sampler uniform they are
// connected to, SHADER is defined as the signature without them, and the body follows.
bool ShaderBuilder::GenerateSourceFunctions() {
    for (std::size_t i = 0; i < order.size(); ++i) {
        StubNode* stub = AsStub(order[i]);
        if (stub == nullptr)
            continue;
        const StubMetadata* metadata = stub->GetMetadata();
        const NodeBuildInfo* info = orderInfos[i];
        if (metadata == nullptr)
            return false;

        text += '\n';
        for (const StubVariable& parameter : metadata->parameters) {
            if (parameter.type != ValueTypes::Texture)
                continue;
            // An unconnected texture parameter fails the build. Connected sources were all walked,
            // so FindInfo finds them.
            NodeBuildInfo* sampler = FindInfo(ConnectedTo(*stub, parameter));
            if (sampler == nullptr) {
                Log(ShadersMessages::SamplerNotConnected);
                return false;
            }
            // Example: a parameter tex fed by the first value node gives "#define tex
            // <prefix>_uniform_1", so the body's uses of tex name that sampler.
            text += "#define " + parameter.name + " " + sampler->variableName + "\n";
        }

        text += "#define SHADER ";
        text += GetTypeString(metadata->returnType);
        text += ' ';
        text += info->functionName;
        text += '(';
        bool first = true;
        for (const StubVariable& parameter : metadata->parameters) {
            if (parameter.type == ValueTypes::Texture)
                continue;
            if (!first)
                text += ", ";
            first = false;
            text += GetTypeString(parameter.type);
            text += ' ';
            text += parameter.name;
        }
        text += ")\n";
        // This is recorded before the body is appended. It ties the stub's name, line count and
        // origin to the line its source starts on.
        stubLines.push_back({NextLineNumber(), metadata->name, metadata->sourceLines, metadata->origin});
        text += metadata->source;
        text += "#undef SHADER\n";
        // Undefining the texture names after the body lets a later stub use the same parameter
        // name for another sampler.
        for (const StubVariable& parameter : metadata->parameters) {
            if (parameter.type == ValueTypes::Texture)
                text += "#undef " + parameter.name + "\n";
        }
    }
    return true;
}

// Stubs are called in dependency order, so each argument variable is assigned on an earlier line.
// Example: root stub 2, returning vec4 and fed by stub 1, writes "  vec4 _var_2 =
// _func_2(_var_1);". A void stub is called with no assignment.
bool ShaderBuilder::GenerateSourceMain() {
    text += "\nvoid main() {\n";
    for (std::size_t i = 0; i < order.size(); ++i) {
        StubNode* stub = AsStub(order[i]);
        if (stub == nullptr)
            continue;
        const StubMetadata* metadata = stub->GetMetadata();
        const NodeBuildInfo* info = orderInfos[i];
        if (metadata == nullptr)
            return false;

        // A failure takes the line back, leaving the text at the line before.
        const std::size_t lineStart = text.size();
        text += "  ";
        if (info->returnType != ValueTypes::Void) {
            text += GetTypeString(info->returnType);
            text += ' ';
            text += info->variableName;
            text += " = ";
        }
        text += info->functionName;
        text += '(';
        bool first = true;
        for (const StubVariable& parameter : metadata->parameters) {
            if (parameter.type == ValueTypes::Texture)
                continue;
            // A value node's argument is its uniform name and a stub's is its result variable.
            // Texture parameters are left out because their macros already name the sampler.
            NodeBuildInfo* argument = FindInfo(ConnectedTo(*stub, parameter));
            if (argument == nullptr) {
                // The text then ends after the previous complete line, with main still open.
                text.resize(lineStart);
                Log(ShadersMessages::ParameterNotConnected);
                return false;
            }
            if (!first)
                text += ", ";
            first = false;
            text += argument->variableName;
        }
        text += ");\n";
    }
    text += "}\n";
    return true;
}
