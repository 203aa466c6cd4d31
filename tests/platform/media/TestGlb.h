/*
 * Builds a glTF 2.0 document as a JSON value beside one growing string of binary data, then joins
 * the two into a .glb. Methods that add an element return its index for later calls: materials go
 * to box, the mesh to node, the node to clip or to a child as its parent. Numbers pass through
 * floats or shorts, which add an accessor, and through view, which appends the bytes. Packing
 * works on copies, so a test can pack, spoil and pack again.
 */
#pragma once
// Small glTF binaries made in a test: boxes, nodes, materials and clips, in the file's own axes
// (right-handed, front -Z), packed as a .glb. The JSON and the binary chunk stay open to
// spoiling, for the tests of bad files.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace testglb {

using nlohmann::json;

class Builder {
public:
    Builder() {
        gltf_ = {{"asset", {{"version", "2.0"}}}, {"scenes", json::array({json{{"nodes", json::array()}}})}, {"scene", 0},
                 {"nodes", json::array()}, {"meshes", json::array()}, {"materials", json::array()},
                 {"accessors", json::array()}, {"bufferViews", json::array()}, {"animations", json::array()}};
    }

    int material(const std::string& name, std::vector<double> color, std::vector<double> emissive = {0, 0, 0}) {
        gltf_["materials"].push_back({{"name", name},
                                      {"pbrMetallicRoughness", {{"baseColorFactor", color}}},
                                      {"emissiveFactor", emissive}});
        return int(gltf_["materials"].size()) - 1;
    }

    // A box from corner lo to hi, faces wound counter-clockwise seen from outside, normals per
    // face; one primitive per material given (the same box again for each: slots to repaint).
    int box(const std::string& name, std::vector<float> lo, std::vector<float> hi, std::vector<int> materials) {
        json prims = json::array();
        for (int m : materials) {
            std::vector<float> pos, nor;
            std::vector<uint16_t> idx;
            for (int axis = 0; axis < 3; ++axis)
                for (int side : {-1, 1}) {
                    int u = (axis + 1) % 3, v = (axis + 2) % 3; // u x v = +axis
                    // Four vertices a face make 24 for a box, and pos starts empty for each
                    // material, so the indices run from 0 to 23 and fit 16 bits.
                    uint16_t base = uint16_t(pos.size() / 3);
                    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
                    for (int c = 0; c < 4; ++c) {
                        float p[3];
                        p[axis] = side < 0 ? lo[size_t(axis)] : hi[size_t(axis)];
                        // On the -axis face the order reverses, so it still winds outwards.
                        float cu = side < 0 ? corners[c][1] : corners[c][0], cv = side < 0 ? corners[c][0] : corners[c][1];
                        // cu and cv are exactly 0 or 1 and only choose between lo and hi. Corner 1
                        // of the +x face takes hi in y and lo in z, that of the -x face lo in y
                        // and hi in z.
                        p[u] = cu ? hi[size_t(u)] : lo[size_t(u)];
                        p[v] = cv ? hi[size_t(v)] : lo[size_t(v)];
                        pos.insert(pos.end(), p, p + 3);
                        float n[3] = {0, 0, 0};
                        n[axis] = float(side);
                        nor.insert(nor.end(), n, n + 3);
                    }
                    idx.insert(idx.end(), {base, uint16_t(base + 1), uint16_t(base + 2), base, uint16_t(base + 2), uint16_t(base + 3)});
                }
            // glTF requires min and max on a POSITION accessor, hence the bounds flag here and not
            // for the normals.
            json prim = {{"attributes", {{"POSITION", floats(pos, "VEC3", true)}, {"NORMAL", floats(nor, "VEC3")}}},
                         {"indices", shorts(idx)}};
            if (m >= 0) prim["material"] = m;
            prims.push_back(prim);
        }
        gltf_["meshes"].push_back({{"name", name}, {"primitives", prims}});
        return int(gltf_["meshes"].size()) - 1;
    }

    // A node; a root of the scene unless `parent` is given. rotation is x, y, z, w.
    int node(const std::string& name, int mesh = -1, std::vector<double> t = {0, 0, 0}, std::vector<double> r = {0, 0, 0, 1},
             int parent = -1) {
        json n = {{"name", name}, {"translation", t}, {"rotation", r}};
        if (mesh >= 0) n["mesh"] = mesh;
        gltf_["nodes"].push_back(n);
        int id = int(gltf_["nodes"].size()) - 1;
        // The parent must have been added before, since its index is looked up here. push_back
        // turns the missing children entry into an array on the first child.
        if (parent < 0) gltf_["scenes"][0]["nodes"].push_back(id);
        else gltf_["nodes"][size_t(parent)]["children"].push_back(id);
        return id;
    }

    // A clip of one channel: path "translation" (3 values a key) or "rotation" (4).
    void clip(const std::string& name, int node, const std::string& path, std::vector<float> times, std::vector<float> values) {
        // values must hold 3 or 4 numbers for each entry of times. The key times get bounds
        // because glTF requires them on a sampler's input.
        json a = {{"name", name},
                  {"samplers", json::array({json{{"input", floats(times, "SCALAR", true)},
                                                 {"output", floats(values, path == "rotation" ? "VEC4" : "VEC3")}}})},
                  {"channels", json::array({json{{"sampler", 0}, {"target", {{"node", node}, {"path", path}}}}})}};
        gltf_["animations"].push_back(a);
    }

    json& gltf() { return gltf_; }
    std::string& bin() { return bin_; }

    std::string bytes() const {
        json g = gltf_;
        if (g["animations"].empty()) g.erase("animations");
        // Written over whatever a test put there, and taken from bin_ as it stands: cutting the
        // data shortens byteLength too, while the bufferViews keep their old ranges.
        g["buffers"] = json::array({json{{"byteLength", bin_.size()}}});
        std::string text = g.dump();
        while (text.size() % 4) text += ' ';
        std::string bin = bin_;
        while (bin.size() % 4) bin += '\0';
        // The total counts the 12-byte file header and 8 bytes ahead of each chunk: 100 bytes of
        // JSON and 24 of data give 12 + 8 + 100 + 8 + 24 = 152.
        std::string out = "glTF" + u32(2) + u32(uint32_t(12 + 8 + text.size() + 8 + bin.size()));
        out += u32(uint32_t(text.size())) + "JSON" + text;
        // The explicit length keeps the zero byte that ends the chunk's type; a plain literal
        // would stop before it.
        out += u32(uint32_t(bin.size())) + std::string("BIN\0", 4) + bin;
        return out;
    }

private:
    static std::string u32(uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }

    int view(const void* data, size_t size) {
        while (bin_.size() % 4) bin_ += '\0';
        // The offset is read after the padding and before the append. Six bytes of indices, for
        // example, are filled up to 8 so that the next floats start on a multiple of 4.
        gltf_["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", bin_.size()}, {"byteLength", size}});
        bin_.append(static_cast<const char*>(data), size);
        return int(gltf_["bufferViews"].size()) - 1;
    }
    int floats(const std::vector<float>& v, const char* type, bool bounds = false) {
        size_t width = std::string(type) == "SCALAR" ? 1 : std::string(type) == "VEC2" ? 2 : std::string(type) == "VEC3" ? 3 : 4;
        json a = {{"bufferView", view(v.data(), v.size() * 4)}, {"componentType", 5126}, {"count", v.size() / width}, {"type", type}};
        if (bounds) {
            std::vector<float> lo(width, 1e30f), hi(width, -1e30f);
            for (size_t i = 0; i < v.size(); ++i) {
                lo[i % width] = std::min(lo[i % width], v[i]);
                hi[i % width] = std::max(hi[i % width], v[i]);
            }
            a["min"] = lo;
            a["max"] = hi;
        }
        gltf_["accessors"].push_back(a);
        return int(gltf_["accessors"].size()) - 1;
    }
    int shorts(const std::vector<uint16_t>& v) {
        gltf_["accessors"].push_back({{"bufferView", view(v.data(), v.size() * 2)}, {"componentType", 5123}, {"count", v.size()}, {"type", "SCALAR"}});
        return int(gltf_["accessors"].size()) - 1;
    }

    json gltf_;
    std::string bin_;
};

} // namespace testglb
