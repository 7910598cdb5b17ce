// The "Texture" class: a constant texture value node whose document fields
// make a texture. It is registered here rather than beside the other value
// classes (nodes/StaticValueNodeClasses.cpp) because reading its fields makes
// a texture through the resource manager.
//
// A texture larger than the driver's limit is refused and its node holds
// none; an unknown pixel type makes a texture without pixels.

#include "assets/ImageFile.h"
#include "base/Base64.h"
#include "base/Utf8.h"
#include "drawing/DrawingAPI.h"
#include "drawing/Engine.h"
#include "drawing/ResourceManager.h"
#include "drawing/Texture.h"
#include "drawing/TextureFormat.h"
#include "nodes/NodeClass.h"
#include "nodes/ValueNode.h"
#include "render/RenderMessages.h"

#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>

namespace {

using TextureNode = StaticValueNode<NodeTypes::Texture>;

constexpr std::int64_t MaxBytes = std::numeric_limits<int>::max();  // sizes are held in int

// The "type" names are matched as C strings; a name with a NUL byte inside is
// none of them.
TextureFormat FormatOf(std::string_view type) {
    if (std::memchr(type.data(), 0, type.size()) != nullptr)
        return TextureFormatUnknown;
    return TextureFormatFromName(std::string(type).c_str());
}

// The pixel bytes, decoded once while checking, straight into the buffer
// that the texture then keeps: not cleared first, never copied again. An
// image file gives its size too; one that cannot be used leaves the node
// without a texture.
struct Pixels : NodeClass::FieldData {
    std::unique_ptr<unsigned char[]> bytes;
    int width = 0;   // of an image file, pixels
    int height = 0;  // of an image file, pixels
    bool refused = false;
};

// A texture the document keeps for its nodes: the record, its pixels and its
// GPU texture go with the document.
struct TextureResource : DocumentResource {
    ~TextureResource() override {
        if (texture == nullptr)
            return;
        if (Device != nullptr && texture->texture != 0)
            Device->DeleteTexture(texture->texture);
        delete[] static_cast<const unsigned char*>(texture->pixels);
        delete texture;
    }
    Texture* texture = nullptr;
};

struct NodeClass_TextureNode : NodeClassOf<TextureNode> {
    NodeClass_TextureNode() : NodeClassOf("Texture", "a texture of pixels written out in the document") {}

    // The pixels are inline ("width", "height", "type", "base64") or in an
    // image file ("image"): a node checks the form it uses, its fields
    // required.
    static constexpr std::array<DocumentField, 4> InlineFields{{
        {"width", FieldType::Integer, true, "0 up to the driver's limit, pixels; required unless \"image\"",
         "the texture's width"},
        {"height", FieldType::Integer, true, "0 up to the driver's limit, pixels; required unless \"image\"",
         "the texture's height"},
        {"type", FieldType::String, true,
         "\"RGBA8\", \"RGBA16\", \"RGBA16F\" or \"RGBA32F\"; required unless \"image\"",
         "the pixel format: 4, 8, 8 or 16 bytes a pixel, channels B, G, R, A"},
        {"base64", FieldType::String, true,
         "standard base64 of at least width x height x pixel bytes; required unless \"image\"",
         "the pixels, rows from the bottom up; bytes past the size are ignored"},
    }};
    static constexpr DocumentField Image{
        "image", FieldType::String, true, "a PNG or JPEG file's path relative to the document's folder, inside it",
        "the pixels from an image file, read when the document loads, as RGBA8 of the image's size, in place of "
        "\"width\", \"height\", \"type\" and \"base64\""};

    std::span<const DocumentField> Fields() const override {
        static constexpr std::array<DocumentField, 5> fields = [] {
            std::array<DocumentField, 5> all{};
            for (std::size_t i = 0; i < InlineFields.size(); ++i)
                all[i] = InlineFields[i];
            all[4] = Image;
            all.back().required = false;  // the inline form is the one a node without the file uses
            return all;
        }();
        return fields;
    }

    bool MissesResources() const override { return Resources == nullptr; }

    bool CheckFields(const FieldValues& values, std::unique_ptr<FieldData>& data) const override {
        static constexpr FieldMessage fieldMessage = RenderMessages::TextureFieldNotOfType;
        const std::int32_t id = values.Id();
        if (values.Has("image"))
            return CheckImage(values, data);
        if (!values.CheckTypesOf(InlineFields, &fieldMessage))
            return false;
        const int width = values.Integer("width");
        const int height = values.Integer("height");
        if (width < 0 || height < 0) {
            Log(RenderMessages::NegativeTextureSize, id, width, height);
            return false;
        }
        // An unknown type is reported while reading and gets no pixel bytes.
        const int bytesPerPixel = BytesPerPixel(FormatOf(values.String("type")));
        if (bytesPerPixel == 0)
            return true;
        const std::int64_t pixelCount = std::int64_t{width} * height;  // at most 2^62
        if (pixelCount > MaxBytes / bytesPerPixel) {
            Log(RenderMessages::TextureTooLarge, id, width, height);
            return false;
        }
        const std::int64_t size = pixelCount * bytesPerPixel;
        if (size == 0)
            return true;
        const std::string_view text = values.String("base64");
        auto pixels = std::make_unique<Pixels>();
        pixels->bytes.reset(new unsigned char[MaxDecodedBase64Size(text.size())]);
        const std::size_t decoded = DecodeBase64Into(text, pixels->bytes.get());
        if (static_cast<std::int64_t>(decoded) < size) {
            Log(RenderMessages::TextureDataShort, id, static_cast<long long>(size), decoded);
            return false;
        }
        data = std::move(pixels);
        return true;
    }

    // An image file instead of the pixels: read and decoded now, its size
    // within the driver's limit. A file that cannot be used is reported and
    // leaves the node without a texture; the document loads on.
    static bool CheckImage(const FieldValues& values, std::unique_ptr<FieldData>& data) {
        for (const DocumentField& field : InlineFields) {
            if (values.Has(field.key)) {
                Log(RenderMessages::TextureImageOrPixels, values.Id());
                return false;
            }
        }
        static constexpr FieldMessage fieldMessage = RenderMessages::TextureFieldNotOfType;
        if (!values.CheckTypesOf({&Image, 1}, &fieldMessage))
            return false;
        auto pixels = std::make_unique<Pixels>();
        pixels->refused = true;
        if (std::optional<ReferencedFile> file = values.ReadReference("image")) {
            const int limit = Device != nullptr && Device->MaxTextureSize() > 0 ? Device->MaxTextureSize() : 1 << 14;
            std::string why;
            if (std::optional<DecodedImage> image = DecodeImage(file->bytes, limit, why)) {
                pixels->width = image->width;
                pixels->height = image->height;
                pixels->bytes.reset(new unsigned char[image->bgra.size()]);
                std::memcpy(pixels->bytes.get(), image->bgra.data(), image->bgra.size());
                pixels->refused = false;
            } else {
                values.RefuseReference("image", file->path, why);
            }
        }
        data = std::move(pixels);
        return true;
    }

    bool ReadFields(Node& node, const FieldValues& values, std::unique_ptr<FieldData>& data,
                    KeptResources& keep) const override {
        auto& textureNode = static_cast<TextureNode&>(node);
        if (values.Has("image"))
            return ReadImage(textureNode, static_cast<Pixels&>(*data), keep);
        const int width = values.Integer("width");
        const int height = values.Integer("height");
        const std::string_view type = values.String("type");
        const TextureFormat format = FormatOf(type);
        if (format == TextureFormatUnknown)
            Log(RenderMessages::UnknownTextureType, Printable(type).c_str());
        // A texture the driver cannot hold would be made as nothing while the
        // load says it worked: it is refused here, and the node holds none.
        const int limit = Device != nullptr ? Device->MaxTextureSize() : 0;
        if (format != TextureFormatUnknown && limit > 0 && (width > limit || height > limit)) {
            Log(RenderMessages::TextureBeyondDriverLimit, values.Id(), width, height, limit, limit);
            textureNode.SetValue(nullptr);
            return true;
        }
        // Held before the texture exists, so that running out of memory on
        // the way leaves nothing behind.
        keep.reserve(keep.size() + 1);
        auto resource = std::make_unique<TextureResource>();
        auto* pixels = static_cast<Pixels*>(data.get());
        resource->texture =
            Resources->CreateTexture(width, height, format, pixels != nullptr ? pixels->bytes.get() : nullptr);
        if (pixels != nullptr)
            pixels->bytes.release();
        Texture* texture = resource->texture;
        keep.push_back(std::move(resource));
        textureNode.SetValue(texture);
        return true;
    }

    static bool ReadImage(TextureNode& node, Pixels& pixels, KeptResources& keep) {
        if (pixels.refused) {
            node.SetValue(nullptr);
            return true;
        }
        keep.reserve(keep.size() + 1);
        auto resource = std::make_unique<TextureResource>();
        resource->texture =
            Resources->CreateTexture(pixels.width, pixels.height, TextureFormatRGBA8, pixels.bytes.get());
        pixels.bytes.release();
        Texture* texture = resource->texture;
        keep.push_back(std::move(resource));
        node.SetValue(texture);
        return true;
    }
};
NodeClass_TextureNode nodeClassTextureNode;

}  // namespace
