/*
 * Lists each message the render code logs exactly once, as an X-macro: VYN_RENDER_MESSAGES applies
 * whatever macro it is given to every entry, so one list feeds both the named constants and the
 * table below. Adding a message means adding one M line, and its constant and its row in All
 * follow with no other edit. Three entries borrow their text from DocumentMessages or
 * NodesMessages, which is why those headers are included here. Each text's conversions fix what a
 * caller passes to Log, in order and type: TextAtlasTooLarge takes four ints, the node id, the
 * pixel size and the atlas limit twice.
 */
#pragma once
// Every message that render/ logs: one entry each, M(id, level, function, line,
// text[, WideFormat]), expanded into constants here and into the table that
// `vyn messages` prints. See base/Message.h.

#include "base/Message.h"
#include "document/DocumentMessages.h"
#include "nodes/NodesMessages.h"

// clang-format off
#define VYN_RENDER_MESSAGES(M) \
    M(DrawableBudgetSpent, LogWarning, "Drawable::Render()", 118, "%s: the frame's budget of %d drawables visited is spent; the rest is not drawn") \
    M(VertexBudgetSpent, LogWarning, "Drawable::BudgetedInstances()", 171, "%s: the frame's budget of %lld vertices in %d draws is spent; it and what follows are not drawn") \
    M(InstancesCut, LogWarning, "Drawable::Draw()", 190, "%s: %g instances cut to %d") \
    M(MeshFormatBits, LogError, "DocumentValidator::CheckMesh()", 189, "Node %d: mesh format %d has bits above 3") \
    M(NegativeVertexCount, LogError, "DocumentValidator::CheckMesh()", 189, "Node %d: negative vertex count %d") \
    M(MeshTooLarge, LogError, "DocumentValidator::CheckMesh()", 189, "Node %d: %d vertices of %d bytes are too large") \
    M(TooManyVertexNumbers, LogError, "DocumentValidator::CheckMesh()", 189, "Node %d: %zu vertex numbers are more than the %lld the buffer holds") \
    M(FewerVertexNumbers, LogWarning, "DocumentValidator::CheckMesh()", 223, "Node %d: %d vertices need %lld numbers but \"vertices\" has %zu; the mesh holds the %d vertices they give") \
    M(BuildingRenderPipeline, LogInfo, "Pass::Operate()", 79, "Building render pipeline...") \
    M(MissingShaderResult, LogError, "Pass::Operate()", 116, "Missing shader compilation result.") \
    M(UniformHasNoSource, LogWarning, "Pass::Operate()", 132, "Uniform '%s' has no source; skipped.") \
    M(SamplerHasNoSource, LogWarning, "Pass::Operate()", 143, "Sampler '%s' has no source; skipped.") \
    M(DriverError, LogError, "Pass::ReportDriverErrors()", 8, "%s") \
    M(NegativeTextureSize, LogError, "DocumentValidator::CheckTexture()", 148, "Node %d: texture size %d x %d is negative") \
    M(TextureTooLarge, LogError, "DocumentValidator::CheckTexture()", 148, "Node %d: texture of %d x %d pixels is too large") \
    M(TextureDataShort, LogError, "DocumentValidator::CheckTexture()", 148, "Node %d: texture needs %lld bytes but its base64 decodes to %zu") \
    M(UnknownTextureType, LogError, "JSONDeserializer::DeserializeTextureNode()", 175, "Unknown texture type: %s") \
    M(TextureBeyondDriverLimit, LogError, "JSONDeserializer::DeserializeTextureNode()", 330, "Node %d: texture of %d x %d pixels is larger than the driver's limit of %d x %d; it is left out") \
    M(TextureImageOrPixels, LogError, "DocumentValidator::CheckTexture()", 148, "Node %d: a texture has \"image\" or \"width\", \"height\", \"type\" and \"base64\", not both") \
    M(MeshFileOrVertices, LogError, "DocumentValidator::CheckMesh()", 189, "Node %d: a mesh has \"file\" or \"format\", \"vertexcount\" and \"vertices\", not both") \
    M(MeshFieldNotOfType, LogError, "DocumentValidator::CheckMesh()", 189, DocumentMessages::FieldNotOfType.text) \
    M(TextureFieldNotOfType, LogError, "DocumentValidator::CheckTexture()", 148, DocumentMessages::FieldNotOfType.text) \
    M(CycleInDrawables, LogWarning, "Drawable::Render()", 130, NodesMessages::CycleInNotify.text) \
    M(GeneratorFieldOutOfRange, LogError, "GeneratorClass::CheckFields()", 40, "Node %d: \"%s\" is %g; a \"%s\" takes %s") \
    M(GeneratedMeshTooLarge, LogError, "GeneratorClass::CheckFields()", 82, "Node %d: a \"%s\" of %lld vertices is more than the %lld a frame draws") \
    M(UnknownTextAlign, LogError, "TextClass::CheckFields()", 87, "Node %d: a \"Text\" node's \"align\" is \"left\", \"centre\" or \"right\", not \"%s\"") \
    M(FontUnreadable, LogError, "TextClass::CheckFields()", 99, "Node %d: the font \"%s\" cannot be read; the text draws nothing") \
    M(TextAtlasTooLarge, LogError, "TextClass::CheckFields()", 103, "Node %d: the glyphs of its text at %d pixels need an atlas larger than %d x %d; the text draws nothing")
// clang-format on

namespace RenderMessages {
// Each entry becomes one constant named by its id inside RenderMessages, the name callers use as
// RenderMessages::FontUnreadable. Ids must therefore differ from one another, while the function
// and number may repeat, as the several CheckMesh entries do. An entry that borrows another
// namespace's text, such as CycleInDrawables, takes the arguments that text asks for rather than
// ones of its own.
VYN_RENDER_MESSAGES(VYN_MESSAGE_CONSTANT)

// Every entry, in the order of the list.
inline constexpr NamedMessage All[] = {VYN_RENDER_MESSAGES(VYN_MESSAGE_ROW)};
}  // namespace RenderMessages
