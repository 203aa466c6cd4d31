// Reading .glb files with tinygltf (this is its one implementation unit).
//
//   axes        glTF's right-handed frame (front -Z) into the game's (front +Z)
//   the file    the container checked before anything reads it; for the tree, its JSON chunk
//               alone; for the drawing, the whole file through tinygltf, pictures kept encoded
//   accessors   typed, bounds-checked reads of the binary chunk
//   the tree    nodes, their transforms and parents, from the JSON (cheap: every scene load)
//   drawing     meshes, materials, pictures, clips (a window, once)
#include "platform/media/ModelData.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/core/WholeFile.h"
#include "platform/scene/PlainDocument.h"

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

namespace rt {

// ---- axes ---------------------------------------------------------------------------------------

namespace {

// The game's frame is glTF's with z negated: a mirror, so a rotation about (x, y, z) by an
// angle becomes one about (-x, -y, z) by the same angle.
Vec3 gamePoint(double x, double y, double z) { return {float(x), float(y), float(-z)}; }
// Takes the file's order x, y, z, w, while Quat's constructor takes w first. A quarter turn about
// y, (0, 0.707, 0, 0.707), becomes w 0.707 and y -0.707.
Quat gameRotation(double x, double y, double z, double w) { return Quat(float(w), float(-x), float(-y), float(z)).normalized(); }

// ---- the file -----------------------------------------------------------------------------------

struct Failure {
    // Held by reference, so the string has to outlive the Failure: in ModelData::read it is the
    // parameter, in drawing() the member shownName_.
    const std::string& shown;
    // The checks below rely on this not returning: the code after a failed check goes straight on
    // to use the value that was tested.
    [[noreturn]] void operator()(const std::string& what) const { throw ModelError(shown + ": " + what); }
};

// Turns a WholeFileError into a ModelError that carries the shown name. The bytes are copied, so a
// large model is briefly held twice.
std::vector<unsigned char> readFile(const std::string& path, const Failure& fail) {
    std::string text;
    try {
        text = WholeFile::read(path, WholeFile::kModelLimit);
    } catch (const WholeFileError& e) {
        fail(e.what());
    }
    return std::vector<unsigned char>(text.begin(), text.end());
}

// Puts a little-endian number together byte by byte, so neither the machine's byte order nor the
// alignment of `b` matters. The casts come before the shifts because shifting a promoted int by 24
// could overflow it.
uint32_t word(const unsigned char* b) { return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24; }

// The container's own checks on its 20-byte header: a glTF 2 binary whose lengths agree with
// the file's, a JSON chunk first. Returns the JSON chunk's length.
uint32_t checkContainer(const unsigned char* header, size_t headerSize, uint64_t fileSize, const Failure& fail) {
    // The size is tested first, which keeps the comparison and the word() calls below inside the
    // header; a file shorter than 20 bytes ends here.
    if (headerSize < 20 || std::memcmp(header, "glTF", 4) != 0) fail("not a glTF binary (.glb) file");
    if (word(header + 4) != 2) fail("glTF binary version " + std::to_string(word(header + 4)) + ", expected 2");
    if (word(header + 8) != fileSize) fail("truncated or padded: the header says " + std::to_string(word(header + 8)) +
                                           " bytes, the file has " + std::to_string(fileSize));
    // The sum is made in 64 bits, since a length near the top of 32 bits would wrap round and
    // pass. In a file of 100 bytes the JSON chunk may take at most 80.
    if (uint64_t(word(header + 12)) + 20 > fileSize || word(header + 16) != 0x4E4F534A) fail("no JSON chunk where the header says");
    return word(header + 12);
}

// The JSON chunk alone: all that the node tree needs, without reading the binary one.
nlohmann::json readJsonChunk(const std::string& path, const Failure& fail) {
    // Opened at its end so that tellg gives the size; seekg then goes back to the header.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) fail("cannot open the file");
    uint64_t size = uint64_t(in.tellg());
    unsigned char header[20];
    in.seekg(0);
    in.read(reinterpret_cast<char*>(header), sizeof header);
    // gcount tells how much of the header really arrived, so a short file is refused here before
    // the rest of it is used.
    uint32_t length = checkContainer(header, size_t(in.gcount()), size, fail);
    std::string text(length, '\0');
    in.read(text.data(), std::streamsize(length));
    if (!in) fail("cannot read the file");
    // The plain parser is the fast way in (accessors and meshes are most of the text), and the
    // tree needs only a few keys of it; nlohmann's parser takes whatever it refuses.
    PlainDocument doc;
    if (doc.parse(text) && doc.root().isObject()) {
        nlohmann::json j = nlohmann::json::object();
        // A key that is absent stays absent, so ModelData::read can apply its own defaults.
        for (const char* key : {"nodes", "scenes", "scene"})
            if (const PlainDocument::Value* v = doc.root().find(key)) j[key] = PlainDocument::toJson(*v);
        // The tree needs just the number of meshes, so three meshes become a list of three nulls.
        // Something other than a list is passed on as it is, for ModelData::read to refuse.
        if (const PlainDocument::Value* meshes = doc.root().find("meshes"))
            j["meshes"] = meshes->isArray() ? nlohmann::json(std::vector<nlohmann::json>(meshes->size)) : PlainDocument::toJson(*meshes);
        return j;
    }
    // The false turns exceptions off: bad text gives a discarded value, which the next line
    // reports like the other failures.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) fail("the JSON chunk is not valid JSON");
    return j;
}

// Pictures stay encoded (the window decodes them).
bool keepImage(tinygltf::Image* image, const int, std::string*, std::string*, int, int, const unsigned char* bytes,
               int size, void*) {
    image->as_is = true;
    // A copy, so the picture keeps its bytes after the loader's own buffer is gone.
    image->image.assign(bytes, bytes + size);
    return true;
}

tinygltf::Model parse(const std::string& path, const Failure& fail) {
    std::vector<unsigned char> bytes = readFile(path, fail);
    // The header is checked again because this is a fresh read of the file, perhaps long after the
    // tree was read. An empty file is refused by its size before the data pointer is used.
    checkContainer(bytes.data(), bytes.size(), bytes.size(), fail);
    tinygltf::TinyGLTF loader;
    // The built-in picture decoder is compiled out by TINYGLTF_NO_STB_IMAGE, so the loader needs
    // this callback to take in embedded pictures.
    loader.SetImageLoader(keepImage, nullptr);
    tinygltf::Model m;
    std::string err, warn;
    if (!loader.LoadBinaryFromMemory(&m, &err, &warn, bytes.data(), unsigned(bytes.size()), "")) {
        while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
        fail(err.empty() ? "not a valid glTF file" : err);
    }
    return m;
}

// ---- accessors ----------------------------------------------------------------------------------

// The values of accessor `index`, `width` numbers per element, as floats; checked against its
// buffer so a bad file is an error, never a read out of bounds.
std::vector<float> readAccessor(const tinygltf::Model& m, int index, int width, const std::string& what,
                                const Failure& fail) {
    if (index < 0 || size_t(index) >= m.accessors.size()) fail(what + ": no accessor " + std::to_string(index));
    const tinygltf::Accessor& a = m.accessors[size_t(index)];
    // Callers step through the result in groups of `width`, so an accessor of another shape has to
    // be refused here.
    if (tinygltf::GetNumComponentsInType(uint32_t(a.type)) != width) fail(what + ": expected " + std::to_string(width) + " numbers per element");
    if (a.sparse.isSparse) fail(what + ": sparse accessors are not supported");
    int componentSize = tinygltf::GetComponentSizeInBytes(uint32_t(a.componentType));
    bool isFloat = a.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT;
    // Besides floats, unsigned bytes and shorts marked as normalized are taken; signed ones are
    // refused.
    bool isNormalized = a.normalized && (a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
                                         a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT);
    if (!isFloat && !isNormalized) fail(what + ": expected floats");
    if (a.bufferView < 0 || size_t(a.bufferView) >= m.bufferViews.size()) fail(what + ": no buffer view");
    const tinygltf::BufferView& v = m.bufferViews[size_t(a.bufferView)];
    if (v.buffer < 0 || size_t(v.buffer) >= m.buffers.size()) fail(what + ": no buffer");
    const std::vector<unsigned char>& data = m.buffers[size_t(v.buffer)].data;
    // A stride of 0 means the elements are packed. Positions and normals interleaved as floats
    // have a stride of 24 bytes and an element of 12.
    size_t stride = v.byteStride ? v.byteStride : size_t(componentSize * width);
    size_t element = size_t(componentSize * width);
    // The last element needs its own bytes but not a full stride: three elements of 12 bytes at
    // stride 24 need 2 * 24 + 12 = 60. An empty accessor skips the test, because count - 1 would
    // wrap round.
    if (a.count > 0 && (v.byteOffset + v.byteLength > data.size() || a.byteOffset + (a.count - 1) * stride + element > v.byteLength))
        fail(what + ": runs past the end of its buffer");
    std::vector<float> out(a.count * size_t(width));
    const unsigned char* base = data.data() + v.byteOffset + a.byteOffset;
    for (size_t i = 0; i < a.count; ++i)
        for (int c = 0; c < width; ++c) {
            const unsigned char* p = base + i * stride + size_t(c * componentSize);
            float f;
            // Copied with memcpy because `p` need not be aligned for a float. The integer forms
            // are scaled to 0..1: a byte of 255 and a short of 65535 both give 1.
            if (isFloat) std::memcpy(&f, p, 4);
            else if (componentSize == 1) f = float(*p) / 255.0f;
            else {
                uint16_t u;
                std::memcpy(&u, p, 2);
                f = float(u) / 65535.0f;
            }
            // A NaN among the key times would slip through the order check in readClip, since
            // comparisons with NaN are false.
            if (!std::isfinite(f)) fail(what + ": not a finite number");
            out[i * size_t(width) + size_t(c)] = f;
        }
    return out;
}

// Like readAccessor, but for whole numbers, which it widens to 32 bits. The indices are taken as
// packed, since glTF allows a stride for vertex attributes alone; whether they fit the vertices is
// checked by readPrimitive.
std::vector<uint32_t> readIndices(const tinygltf::Model& m, int index, const std::string& what, const Failure& fail) {
    if (index < 0 || size_t(index) >= m.accessors.size()) fail(what + ": no accessor " + std::to_string(index));
    const tinygltf::Accessor& a = m.accessors[size_t(index)];
    int size = tinygltf::GetComponentSizeInBytes(uint32_t(a.componentType));
    if (a.type != TINYGLTF_TYPE_SCALAR || (a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
                                           a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
                                           a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT))
        fail(what + ": expected whole numbers");
    if (a.bufferView < 0 || size_t(a.bufferView) >= m.bufferViews.size()) fail(what + ": no buffer view");
    const tinygltf::BufferView& v = m.bufferViews[size_t(a.bufferView)];
    if (v.buffer < 0 || size_t(v.buffer) >= m.buffers.size()) fail(what + ": no buffer");
    const std::vector<unsigned char>& data = m.buffers[size_t(v.buffer)].data;
    if (a.count > 0 && (v.byteOffset + v.byteLength > data.size() || a.byteOffset + a.count * size_t(size) > v.byteLength))
        fail(what + ": runs past the end of its buffer");
    std::vector<uint32_t> out(a.count);
    const unsigned char* base = data.data() + v.byteOffset + a.byteOffset;
    for (size_t i = 0; i < a.count; ++i) {
        // Starts at zero because a one- or two-byte index fills just the low bytes: the bytes 34
        // 12 (hex) give 0x1234.
        uint32_t u = 0;
        std::memcpy(&u, base + i * size_t(size), size_t(size)); // little-endian, as the file is
        out[i] = u;
    }
    return out;
}

// ---- the tree -----------------------------------------------------------------------------------

// Key `key` of a node: `n` numbers, or none when it is absent.
std::vector<double> numbers(const nlohmann::json& node, const char* key, size_t n, const std::string& what, const Failure& fail) {
    // Callers take an empty result to mean that the key is absent. That holds because they ask for
    // at least three numbers, and a list of the wrong length fails.
    std::vector<double> out;
    auto it = node.find(key);
    if (it == node.end()) return out;
    if (!it->is_array() || it->size() != n) fail(what + ": '" + key + "' must be " + std::to_string(n) + " numbers");
    for (const nlohmann::json& v : *it) {
        if (!v.is_number()) fail(what + ": '" + key + "' must be " + std::to_string(n) + " numbers");
        out.push_back(v.get<double>());
    }
    return out;
}

// A number written as 2.0 is refused. Negative values pass, so callers check the range themselves.
int index(const nlohmann::json& j, const std::string& what, const Failure& fail) {
    if (!j.is_number_integer()) fail(what + ": expected an index");
    return j.get<int>();
}

// A matrix, when present, wins over the separate keys. With neither, `out` keeps the values it
// came with.
void readTransform(const nlohmann::json& n, ModelNode& out, const std::string& what, const Failure& fail) {
    std::vector<double> c = numbers(n, "matrix", 16, what, fail);
    if (!c.empty()) {
        // Column-major; the columns' lengths are the scale, what is left the rotation.
        Vec3 axes[3];
        // axes[i] is column i, where the model's own axis i ends up; the fourth column, c[12] to
        // c[14], is the translation.
        for (int i = 0; i < 3; ++i) axes[i] = {float(c[size_t(i * 4)]), float(c[size_t(i * 4 + 1)]), float(c[size_t(i * 4 + 2)])};
        out.scale = {axes[0].length(), axes[1].length(), axes[2].length()};
        // The next line divides by these lengths, so a column of zeros has to stop here.
        if (out.scale.x <= 0 || out.scale.y <= 0 || out.scale.z <= 0) fail(what + ": a matrix that flattens it");
        Vec3 x = axes[0] / out.scale.x, y = axes[1] / out.scale.y, z = axes[2] / out.scale.z;
        // The rotation matrix to a quaternion (its largest component first, for accuracy).
        float t = x.x + y.y + z.z;
        double qw, qx, qy, qz;
        // For no rotation t is 3, s is 4 and qw is 1. A half turn about x has t = -1, which would
        // make s zero here; the x branch gives s = 4 and qx = 1 instead.
        if (t > 0) {
            double s = std::sqrt(t + 1.0) * 2;
            qw = 0.25 * s, qx = (y.z - z.y) / s, qy = (z.x - x.z) / s, qz = (x.y - y.x) / s;
        } else if (x.x > y.y && x.x > z.z) {
            double s = std::sqrt(1.0 + x.x - y.y - z.z) * 2;
            qw = (y.z - z.y) / s, qx = 0.25 * s, qy = (y.x + x.y) / s, qz = (z.x + x.z) / s;
        } else if (y.y > z.z) {
            double s = std::sqrt(1.0 + y.y - x.x - z.z) * 2;
            qw = (z.x - x.z) / s, qx = (y.x + x.y) / s, qy = 0.25 * s, qz = (z.y + y.z) / s;
        } else {
            double s = std::sqrt(1.0 + z.z - x.x - y.y) * 2;
            qw = (x.y - y.x) / s, qx = (z.x + x.z) / s, qy = (z.y + y.z) / s, qz = 0.25 * s;
        }
        // The quaternion was worked out in the file's frame and is mirrored just now; mirroring
        // the columns earlier would turn it twice.
        out.rotation = gameRotation(qx, qy, qz, qw);
        out.translation = gamePoint(c[12], c[13], c[14]);
        return;
    }
    std::vector<double> t = numbers(n, "translation", 3, what, fail), r = numbers(n, "rotation", 4, what, fail),
                        s = numbers(n, "scale", 3, what, fail);
    if (!t.empty()) out.translation = gamePoint(t[0], t[1], t[2]);
    if (!r.empty()) out.rotation = gameRotation(r[0], r[1], r[2], r[3]);
    // Scale is the same in both frames: negating z flips the direction of an axis, not the factor
    // along it.
    if (!s.empty()) out.scale = {float(s[0]), float(s[1]), float(s[2])};
}

// ---- drawing ------------------------------------------------------------------------------------

ModelPrimitive readPrimitive(const tinygltf::Model& m, const tinygltf::Primitive& p, const std::string& what,
                             const Failure& fail) {
    if (p.mode != TINYGLTF_MODE_TRIANGLES) fail(what + ": only triangles are drawn");
    auto attribute = [&](const char* name) {
        auto it = p.attributes.find(name);
        return it == p.attributes.end() ? -1 : it->second;
    };
    if (attribute("POSITION") < 0 || attribute("NORMAL") < 0) fail(what + ": needs positions and normals");
    std::vector<float> pos = readAccessor(m, attribute("POSITION"), 3, what + " positions", fail);
    std::vector<float> nor = readAccessor(m, attribute("NORMAL"), 3, what + " normals", fail);
    std::vector<float> uv;
    if (attribute("TEXCOORD_0") >= 0) uv = readAccessor(m, attribute("TEXCOORD_0"), 2, what + " texture coordinates", fail);
    size_t count = pos.size() / 3;
    // The loop below uses one index for the three lists, so their lengths have to agree.
    if (nor.size() != pos.size() || (!uv.empty() && uv.size() / 2 != count)) fail(what + ": attributes of different lengths");
    // Indices are stored in 16 bits. With 65535 vertices the highest index is 65534.
    if (count > 65535) fail(what + ": more than 65535 vertices in one primitive");

    ModelPrimitive out;
    out.material = p.material;
    // A negative material passes this test: it is how tinygltf says that the primitive names none.
    if (p.material >= int(m.materials.size())) fail(what + ": no material " + std::to_string(p.material));
    out.vertices.resize(count);
    // The box starts inside out, so the first vertex sets both corners.
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi = -lo;
    for (size_t i = 0; i < count; ++i) {
        Vec3 q = gamePoint(pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2]);
        Vec3 n = gamePoint(nor[i * 3], nor[i * 3 + 1], nor[i * 3 + 2]);
        out.vertices[i] = {q.x, q.y, q.z, n.x, n.y, n.z, uv.empty() ? 0 : uv[i * 2], uv.empty() ? 0 : uv[i * 2 + 1]};
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y), std::min(lo.z, q.z)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y), std::max(hi.z, q.z)};
    }
    std::vector<uint32_t> indices;
    // Without an index list the vertices are taken in order: 0 1 2 3 4 5 makes two triangles,
    // stored as 0 2 1 and 3 5 4 after the swap below.
    if (p.indices >= 0) indices = readIndices(m, p.indices, what + " indices", fail);
    else
        for (uint32_t i = 0; i < count; ++i) indices.push_back(i);
    if (indices.size() % 3) fail(what + ": a number of indices that is not a whole number of triangles");
    out.indices.reserve(indices.size());
    // Stays true while the three corners of each triangle share one normal, within a small
    // tolerance; a single smooth triangle clears it.
    out.flat = true;
    for (size_t t = 0; t < indices.size(); t += 3) {
        // The mirror turned the winding round: swap two corners to turn it back.
        uint32_t a = indices[t], b = indices[t + 2], c = indices[t + 1];
        // Tested while still 32 bits wide, because narrowing would turn an index of 65536 into 0
        // and hide the error.
        if (a >= count || b >= count || c >= count) fail(what + ": an index past the last vertex");
        out.indices.insert(out.indices.end(), {uint16_t(a), uint16_t(b), uint16_t(c)});
        const ModelVertex &va = out.vertices[a], &vb = out.vertices[b], &vc = out.vertices[c];
        auto same = [](const ModelVertex& u, const ModelVertex& v) {
            return std::fabs(u.nx - v.nx) + std::fabs(u.ny - v.ny) + std::fabs(u.nz - v.nz) < 1e-3f;
        };
        if (!same(va, vb) || !same(va, vc)) out.flat = false;
    }
    // Without vertices the box is still inside out, so centre and radius keep their defaults.
    if (count > 0) {
        out.centre = (lo + hi) * 0.5f;
        // Half the diagonal of the box, so a sphere about the centre encloses the vertices, though
        // it need not be the smallest. A box of 2 by 2 by 1 has a diagonal of 3 and a radius of
        // 1.5.
        out.radius = (hi - lo).length() * 0.5f;
    }
    return out;
}

// Missing numbers count as 1 and a missing fourth one as `alpha`, so an empty list gives white.
Color colorOf(const std::vector<double>& v, float alpha = 1) {
    return {v.size() > 0 ? float(v[0]) : 1, v.size() > 1 ? float(v[1]) : 1, v.size() > 2 ? float(v[2]) : 1,
            v.size() > 3 ? float(v[3]) : alpha};
}

ModelClip readClip(const tinygltf::Model& m, const tinygltf::Animation& a, const std::string& what, const Failure& fail) {
    ModelClip clip;
    clip.name = a.name;
    for (const tinygltf::AnimationChannel& ch : a.channels) {
        if (ch.target_path == "weights") continue; // morph targets: not drawn
        ModelClip::Channel out;
        if (ch.target_node < 0 || size_t(ch.target_node) >= m.nodes.size()) fail(what + ": a channel without its node");
        if (ch.sampler < 0 || size_t(ch.sampler) >= a.samplers.size()) fail(what + ": a channel without its sampler");
        const tinygltf::AnimationSampler& s = a.samplers[size_t(ch.sampler)];
        if (s.interpolation == "CUBICSPLINE") fail(what + ": cubic spline keys are not supported (export linear)");
        out.node = ch.target_node;
        // Whatever is neither STEP nor CUBICSPLINE is treated as linear.
        out.step = s.interpolation == "STEP";
        int width = 3;
        if (ch.target_path == "translation") out.path = ModelClip::Channel::Path::Translation;
        else if (ch.target_path == "rotation") out.path = ModelClip::Channel::Path::Rotation, width = 4;
        else if (ch.target_path == "scale") out.path = ModelClip::Channel::Path::Scale;
        else fail(what + ": unknown channel path '" + ch.target_path + "'");
        out.times = readAccessor(m, s.input, 1, what + " key times", fail);
        out.values = readAccessor(m, s.output, width, what + " key values", fail);
        // Five rotation keys need 20 values. An empty list is refused too, since times.back() is
        // read below.
        if (out.times.empty() || out.values.size() != out.times.size() * size_t(width)) fail(what + ": keys and values disagree");
        for (size_t i = 0; i < out.times.size(); ++i) {
            float* v = &out.values[i * size_t(width)];
            // The same mirroring as gamePoint and gameRotation, done in place so that keys and
            // node transforms agree. Rotations stay in the order x, y, z, w and are not normalized
            // here; scale needs no change.
            if (out.path == ModelClip::Channel::Path::Translation) v[2] = -v[2];
            if (out.path == ModelClip::Channel::Path::Rotation) v[0] = -v[0], v[1] = -v[1];
            // Two keys at the same time are allowed.
            if (i > 0 && out.times[i] < out.times[i - 1]) fail(what + ": key times that go back");
        }
        // The clip is as long as its longest channel, measured from time 0 rather than from the
        // first key.
        clip.length = std::max(clip.length, out.times.back());
        clip.channels.push_back(std::move(out));
    }
    return clip;
}

} // namespace

// Counts each mesh once, however many nodes use it.
int ModelDrawing::triangles() const {
    size_t n = 0;
    for (const ModelMesh& mesh : meshes)
        for (const ModelPrimitive& p : mesh.primitives) n += p.indices.size() / 3;
    return int(n);
}

// The first clip of that name, or null. The pointer leads into `clips`, so it is good as long as
// this ModelDrawing is.
const ModelClip* ModelDrawing::clip(const std::string& name) const {
    for (const ModelClip& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

// Builds the tree in stages: nodes with their links, then a check for loops, then the roots. The
// path and shown name are kept because drawing() opens the file again later.
std::shared_ptr<ModelData> ModelData::read(const std::string& path, const std::string& shownName) {
    Failure fail{shownName};
    nlohmann::json g = readJsonChunk(path, fail);
    auto list = [&](const char* key) {
        auto it = g.find(key);
        if (it == g.end()) return nlohmann::json::array();
        if (!it->is_array()) fail(std::string("'") + key + "' must be a list");
        return *it;
    };
    nlohmann::json nodes = list("nodes"), scenes = list("scenes");
    size_t meshes = list("meshes").size();
    auto data = std::make_shared<ModelData>();
    data->path_ = path;
    data->shownName_ = shownName;
    // Sized before the loop because a node may name a child that comes later: node 0 can set the
    // parent of node 5 before node 5 is read. It also keeps the reference `out` valid.
    data->nodes_.resize(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
        const nlohmann::json& n = nodes[i];
        ModelNode& out = data->nodes_[i];
        if (!n.is_object()) fail("node " + std::to_string(i) + " is not an object");
        if (n.contains("name")) {
            if (!n["name"].is_string()) fail("node " + std::to_string(i) + ": a name that is not text");
            out.name = n["name"].get<std::string>();
        }
        std::string what = "node '" + out.name + "'";
        if (n.contains("skin")) fail(what + ": skinned meshes are not supported (animate nodes)");
        if (n.contains("mesh")) {
            out.mesh = index(n["mesh"], what + " mesh", fail);
            if (out.mesh < 0 || size_t(out.mesh) >= meshes) fail(what + ": no mesh " + std::to_string(out.mesh));
        }
        readTransform(n, out, what, fail);
        if (n.contains("children")) {
            if (!n["children"].is_array()) fail(what + ": 'children' must be a list");
            for (const nlohmann::json& cj : n["children"]) {
                int c = index(cj, what + " child", fail);
                // A node that already has a parent is refused, which also catches a child listed
                // twice. The range is tested first, since `c` then indexes the nodes.
                if (c < 0 || size_t(c) >= nodes.size() || data->nodes_[size_t(c)].parent >= 0 || size_t(c) == i)
                    fail(what + ": a bad child " + std::to_string(c));
                data->nodes_[size_t(c)].parent = int(i);
                out.children.push_back(c);
            }
        }
    }
    // A node that is its own ancestor would make the tree a loop.
    for (size_t i = 0; i < data->nodes_.size(); ++i) {
        // Without a loop, a node has fewer ancestors than there are nodes. If two nodes are each
        // other's parent, the third step up exceeds the count of 2 and fails.
        size_t steps = 0;
        for (int p = data->nodes_[i].parent; p >= 0; p = data->nodes_[size_t(p)].parent)
            if (++steps > data->nodes_.size()) fail("node '" + data->nodes_[i].name + "' is its own ancestor");
    }
    // A file that names no scene gets its first one; with no scenes at all the value is -1, and
    // the nodes without a parent become the roots.
    int scene = g.contains("scene") ? index(g["scene"], "'scene'", fail) : (scenes.empty() ? -1 : 0);
    if (scene >= int(scenes.size()) || scene < -1) fail("no scene " + std::to_string(scene));
    if (scene >= 0) {
        const nlohmann::json& s = scenes[size_t(scene)];
        if (s.contains("nodes")) {
            if (!s["nodes"].is_array()) fail("the scene's 'nodes' must be a list");
            for (const nlohmann::json& nj : s["nodes"]) {
                int n = index(nj, "a scene node", fail);
                // A root with a parent would be in the tree twice, once by itself and once under
                // that parent.
                if (n < 0 || size_t(n) >= nodes.size() || data->nodes_[size_t(n)].parent >= 0)
                    fail("a bad scene node " + std::to_string(n));
                data->roots_.push_back(n);
            }
        }
    } else {
        for (size_t i = 0; i < data->nodes_.size(); ++i)
            if (data->nodes_[i].parent < 0) data->roots_.push_back(int(i));
    }
    return data;
}

// Index of the first node with that name, or -1. Names need not be unique, so later namesakes are
// not found.
int ModelData::node(const std::string& name) const {
    for (size_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i].name == name) return int(i);
    return -1;
}

// Reads the file on the first call and keeps the result. A failure leaves drawing_ unset, so the
// next call tries again. The cache and the id counter below are plain variables, so calls must not
// overlap.
const ModelDrawing& ModelData::drawing() const {
    if (drawing_) return *drawing_;
    Failure fail{shownName_};
    tinygltf::Model m = parse(path_, fail);
    // Clip channels are checked against m.nodes but refer to the tree read earlier; equal counts
    // make their indices valid there too.
    if (m.nodes.size() != nodes_.size()) fail("the file changed since it was loaded");
    auto d = std::make_unique<ModelDrawing>();
    // Shared by all models, so ids differ between them: if the first has three primitives, 0 to 2,
    // the next starts at 3. A load that fails midway leaves a gap.
    static int primitives = 0;
    for (size_t i = 0; i < m.meshes.size(); ++i) {
        ModelMesh mesh;
        for (size_t k = 0; k < m.meshes[i].primitives.size(); ++k) {
            mesh.primitives.push_back(readPrimitive(m, m.meshes[i].primitives[k],
                                                    "mesh '" + m.meshes[i].name + "' primitive " + std::to_string(k), fail));
            mesh.primitives.back().id = primitives++;
        }
        d->meshes.push_back(std::move(mesh));
    }
    for (const tinygltf::Material& mat : m.materials) {
        ModelMaterial out;
        out.name = mat.name;
        out.baseColor = colorOf(mat.pbrMetallicRoughness.baseColorFactor);
        // Alpha counts just for BLEND; an opaque or masked material with alpha 0.3 gets 1.
        if (mat.alphaMode != "BLEND") out.baseColor.a = 1;
        out.emissive = colorOf(mat.emissiveFactor);
        out.emissive.a = 1;
        int texture = mat.pbrMetallicRoughness.baseColorTexture.index;
        if (texture >= 0) {
            if (size_t(texture) >= m.textures.size()) fail("material '" + mat.name + "': no texture " + std::to_string(texture));
            // Follows the texture to its picture and stores the picture's index, which fits
            // d->images because that list is filled in the same order. A negative source, meaning
            // no picture, is passed on.
            out.image = m.textures[size_t(texture)].source;
            if (out.image >= int(m.images.size())) fail("material '" + mat.name + "': no picture " + std::to_string(out.image));
        }
        d->materials.push_back(out);
    }
    for (const tinygltf::Image& image : m.images) d->images.push_back({image.mimeType, image.image});
    for (size_t i = 0; i < m.animations.size(); ++i)
        d->clips.push_back(readClip(m, m.animations[i], "animation '" + m.animations[i].name + "'", fail));
    // Stored last, so a half-built drawing is not kept when a step above throws.
    drawing_ = std::move(d);
    return *drawing_;
}

} // namespace rt
