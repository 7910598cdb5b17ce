/*
 * Lists every shaders/ message once as an X-macro. VYN_SHADERS_MESSAGES takes a macro M and
 * applies it to each entry, so the same list is expanded twice below: once into a named constant
 * per id, and once into the rows of All. An entry holds an id, a level, a function name, a number
 * and a printf-style text, and some add a trailing WideFormat. The arguments at each Log call must
 * fit the text's conversions, such as the id and size_t offset that StubHasNulByte's %d and %zu
 * take. CycleInStubs borrows its text from NodesMessages::CycleInNotify, which is why that header
 * is included.
 */
#pragma once
// Every message that shaders/ logs: one entry each, M(id, level, function, line,
// text[, WideFormat]), expanded into constants here and into the table that
// `vyn messages` prints. See base/Message.h.

#include "base/Message.h"
#include "nodes/NodesMessages.h"

// clang-format off
#define VYN_SHADERS_MESSAGES(M) \
    M(StubIsNull, LogError, "ShaderBuilder::FromStub()", 6, "stub is nullptr") \
    M(UnhandledType, LogError, "ShaderBuilder::GetTypeString()", 287, "Unhandled type: %d") \
    M(StubHasNoMetadata, LogError, "ShaderBuilder::ShaderBuilder()", 19, "stub has no metadata.") \
    M(BuildingShaderSource, LogInfo, "ShaderBuilder::ShaderBuilder()", 23, "Building shader source for '%s'...") \
    M(ShaderSourceFailed, LogError, "ShaderBuilder::ShaderBuilder()", 39, "Shader source creation failed") \
    M(ParameterTakesNoConnection, LogError, "ShaderBuilder::CollectDependencies()", 84, "Parameter '%s' of stub '%s' has a type that takes no connection.") \
    M(IncompleteShaderGraph, LogWarning, "ShaderBuilder::CollectDependencies()", 89, "Incomplete shader graph.") \
    M(CannotBuildShaderSource, LogError, "ShaderBuilder::CollectStubMetadata()", 52, "Can't build shader source.") \
    M(ConflictingDeclaration, LogError, "ShaderBuilder::Declare()", 216, "Stub '%s' declares '%s;' but stub '%s' declared '%s;' in the same shader; the first is kept") \
    M(SamplerNotConnected, LogError, "ShaderBuilder::GenerateSourceFunctions()", 190, "Sampler not connected") \
    M(ParameterNotConnected, LogError, "ShaderBuilder::GenerateSourceMain()", 250, "Parameter not connected") \
    M(StubHasNoName, LogError, "StubAnalyzer::FromText()", 7, "Shader stub has no name.") \
    M(StubSource, LogWarning, "StubAnalyzer::FromText()", 8, "source:\n%s") \
    M(EmptyMetadataLine, LogError, "StubAnalyzer::AnalyzeMetadataLine()", 37, "line %d: Line empty.") \
    M(UnknownMetadataType, LogError, "StubAnalyzer::AnalyzeMetadataLine()", 62, "line %d: unknown metadata type '%s'.") \
    M(NameSyntax, LogError, "StubAnalyzer::AnalyzeName()", 69, "line %d: Wrong syntax, use ':name \"<name>\"'") \
    M(ReturnsSyntax, LogError, "StubAnalyzer::AnalyzeReturns()", 79, "line %d: Wrong syntax, use ':returns [void|float|vec2|vec3|vec4]'") \
    M(ParamSyntax, LogError, "StubAnalyzer::AnalyzeParam()", 89, "line %d: Wrong syntax, use ':param <type> <name>'") \
    M(VariableSyntax, LogError, "StubAnalyzer::AnalyzeVariable()", 102, "line %d: Wrong syntax") \
    M(NotAName, LogError, "StubAnalyzer::CheckName()", 140, "line %d: '%s' is not a name (letters, digits and '_', not starting with a digit)") \
    M(GlobalSyntax, LogError, "StubAnalyzer::AnalyzeGlobal()", 115, "line %d: Wrong syntax") \
    M(UnknownGlobalUniform, LogError, "StubAnalyzer::AnalyzeGlobal()", 124, "line %d: Unrecognized global uniform '%s'.") \
    M(GlobalUniformType, LogError, "StubAnalyzer::AnalyzeGlobal()", 132, "line %d: wrong type for global uniform '%s'.") \
    M(UnknownType, LogError, "StubAnalyzer::TokenToType()", 155, "line %d: Wrong type '%s'") \
    M(StubHasNulByte, LogWarning, "DocumentValidator::CheckStubText()", 232, "Node %d: stub source has a NUL byte at offset %zu; the text after it is ignored") \
    M(StubNeedsSourceOrFile, LogError, "DocumentValidator::CheckStubText()", 232, "Node %d: a stub has its text in \"source\" or in \"file\", one of the two") \
    M(StubNotUtf8, LogWarning, "DocumentValidator::CheckStubText()", 232, "Node %d: stub source is not UTF-8 at offset %zu") \
    M(UnfinishedQuote, LogError, "Shaders::GetNextQuote()", 63, "Unfinished quotemark in line %d.", WideFormat) \
    M(CycleInStubs, LogWarning, "ShaderBuilder::CollectDependencies()", 118, NodesMessages::CycleInNotify.text)
// clang-format on

namespace ShadersMessages {
// Gives one constant per entry, named by its id, which callers pass to Log, as in
// ShadersMessages::StubHasNoName. Every entry that StubAnalyzer::Report sends starts its text with
// "line %d", because Report always passes the current line as the first argument and then strips
// that "line N: " from the placed copy.
VYN_SHADERS_MESSAGES(VYN_MESSAGE_CONSTANT)

// Every entry, in the order of the list.
inline constexpr NamedMessage All[] = {VYN_SHADERS_MESSAGES(VYN_MESSAGE_ROW)};
}  // namespace ShadersMessages
