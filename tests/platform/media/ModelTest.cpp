// Models read from .glb files: the tree and the drawing in the game's axes, the scene loader's
// asset kind, sharing, and one clear error for each kind of bad file.
#include <gtest/gtest.h>

#include "platform/core/Runtime.h"
#include "platform/media/MediaTypes.h"
#include "platform/media/ModelLibrary.h"
#include "platform/media/Renderer.h"
#include "platform/media/TestGlb.h"
#include "platform/scene/SceneFiles.h"
#include "platform/scene/SceneLoadError.h"
#include "platform/scene/SceneTestFiles.h"

using namespace rt;

namespace {

// A body box with a paint slot and a lamp, and a wheel child ahead of it to the right (in the
// file: front -Z), turned a quarter about the file's +Y, with a clip that slides it up.
testglb::Builder sampleModel() {
    testglb::Builder b;
    int paint = b.material("Paint", {0.8, 0.1, 0.1, 1});
    int lamp = b.material("Lamp", {1, 1, 1, 1}, {1, 0.9, 0.6});
    int body = b.node("Body", b.box("Body", {-1, 0, -3}, {1, 2, 1}, {paint, lamp}));
    int wheel = b.box("Wheel", {-0.2, -0.5, -0.5}, {0.2, 0.5, 0.5}, {paint});
    b.node("WheelFR", wheel, {0.9, -0.5, -2}, {0, 0.7071068, 0, 0.7071068}, body);
    b.clip("Walk", 1, "translation", {0, 1}, {0.9f, -0.5f, -2, 0.9f, 0.5f, -2});
    return b;
}

class ModelTest : public scenetest::TempRoot {
protected:
    std::string file(const std::string& rel, const std::string& bytes) {
        write("assets/models/" + rel, bytes);
        return (root_ / "assets/models" / rel).string();
    }
    std::string readError(const std::string& bytes, bool drawing = false) {
        std::string path = file("bad.glb", bytes);
        try {
            auto data = ModelData::read(path, "model 'bad'");
            if (drawing) data->drawing();
        } catch (const ModelError& e) {
            return e.what();
        }
        return "";
    }
};

} // namespace

TEST_F(ModelTest, TheTreeAndTheDrawingComeInTheGamesAxes) {
    auto data = ModelData::read(file("sample.glb", sampleModel().bytes()), "model 'sample'");
    ASSERT_EQ(data->nodes().size(), 2u);
    EXPECT_EQ(data->roots(), std::vector<int>{0});
    int wheel = data->node("WheelFR");
    ASSERT_EQ(wheel, 1);
    const ModelNode& w = data->nodes()[1];
    EXPECT_EQ(w.parent, 0);
    EXPECT_EQ(data->nodes()[0].children, std::vector<int>{1});
    // Ahead in the file (-Z) is ahead in the game (+Z); right stays right.
    EXPECT_FLOAT_EQ(w.translation.x, 0.9f);
    EXPECT_FLOAT_EQ(w.translation.z, 2);
    // A quarter turn about up turns the file's front (-Z) to its left (-X): in the game the
    // front (+Z) turns to the left (-X) too, so the turn is the other way round about +Y.
    Vec3 front = w.rotation * Vec3::forward();
    EXPECT_NEAR(front.x, -1, 1e-5);
    EXPECT_NEAR(front.z, 0, 1e-5);
    EXPECT_EQ(data->node("Nothing"), -1);

    const ModelDrawing& d = data->drawing();
    ASSERT_EQ(d.meshes.size(), 2u);
    const ModelPrimitive& p = d.meshes[0].primitives[0];
    EXPECT_EQ(d.meshes[0].primitives.size(), 2u); // one per material slot
    EXPECT_TRUE(p.flat);
    EXPECT_EQ(d.triangles(), 36);
    // The box ran from z -3 to 1 in the file: from -1 to 3 in the game.
    float lo = 1e9f, hi = -1e9f;
    for (const ModelVertex& v : p.vertices) lo = std::min(lo, v.pz), hi = std::max(hi, v.pz);
    EXPECT_FLOAT_EQ(lo, -1);
    EXPECT_FLOAT_EQ(hi, 3);
    // Every triangle still winds counter-clockwise seen from outside, read right-handed as the
    // shape meshes are: its normal (b - a) x (c - a) points the way its vertex normals do.
    for (size_t t = 0; t < p.indices.size(); t += 3) {
        const ModelVertex &a = p.vertices[p.indices[t]], &b = p.vertices[p.indices[t + 1]], &c = p.vertices[p.indices[t + 2]];
        Vec3 ab{b.px - a.px, b.py - a.py, b.pz - a.pz}, ac{c.px - a.px, c.py - a.py, c.pz - a.pz};
        Vec3 n{ab.y * ac.z - ab.z * ac.y, ab.z * ac.x - ab.x * ac.z, ab.x * ac.y - ab.y * ac.x};
        ASSERT_GT(n.x * a.nx + n.y * a.ny + n.z * a.nz, 0) << "triangle " << t / 3;
    }
    ASSERT_EQ(d.materials.size(), 2u);
    EXPECT_EQ(d.materials[0].name, "Paint");
    EXPECT_FALSE(d.materials[0].emits());
    EXPECT_TRUE(d.materials[1].emits());
    const ModelClip* walk = d.clip("Walk");
    ASSERT_NE(walk, nullptr);
    EXPECT_FLOAT_EQ(walk->length, 1);
    ASSERT_EQ(walk->channels.size(), 1u);
    EXPECT_FLOAT_EQ(walk->channels[0].values[2], 2); // z negated in the keys too
    EXPECT_EQ(d.clip("Idle"), nullptr);
}

TEST_F(ModelTest, ScenesNameModelsByFileAndShareOneReadingOfEach) {
    file("sample.glb", sampleModel().bytes());
    write("scenes/scenes.json", R"({"scenes": ["A", "B"]})");
    const char* scene = R"({"format": 1, "models": [{"name": "Listed", "file": "models/sample.glb"}],
        "objects": [{"name": "Bus", "components": [{"type": "Renderer", "model": "sample", "node": "WheelFR"},
                                                  {"type": "Renderer", "model": "Listed"}]}]})";
    write("scenes/A.json", scene);
    write("scenes/B.json", scene);
    TypeRegistry registry;
    registerMediaTypes(registry);
    SceneFiles files(root(), registry);
    auto a = files.build("A");
    auto b = files.build("B");
    auto renderersOf = [](Scene& s) { return s.root(0).getComponents<Renderer>(); };
    std::vector<Renderer*> ra = renderersOf(*a), rb = renderersOf(*b);
    ASSERT_EQ(ra.size(), 2u);
    EXPECT_EQ(ra[0]->node, "WheelFR");
    EXPECT_EQ(ra[0]->model->name(), "sample");
    // By name or by listing, in one scene or another: one reading of the file.
    EXPECT_EQ(&ra[0]->model->data(), &ra[1]->model->data());
    EXPECT_EQ(&ra[0]->model->data(), &rb[0]->model->data());
}

TEST_F(ModelTest, ABadModelFailsItsSceneNamingTheSceneTheFieldAndTheFile) {
    file("broken.glb", "not a model");
    write("scenes/scenes.json", R"({"scenes": ["A", "B"]})");
    write("scenes/A.json", R"({"format": 1, "objects": [{"name": "Bus", "components": [{"type": "Renderer", "model": "broken"}]}]})");
    write("scenes/B.json", R"({"format": 1, "objects": [{"name": "Bus", "components": [{"type": "Renderer", "model": "absent"}]}]})");
    TypeRegistry registry;
    registerMediaTypes(registry);
    SceneFiles files(root(), registry);
    auto errorOf = [&](const char* name) {
        try {
            files.build(name);
        } catch (const SceneLoadError& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    EXPECT_EQ(errorOf("A"), "scenes/A.json: object 'Bus' component 'Renderer' field 'model': model 'broken' file "
                            "assets/models/broken.glb: not a glTF binary (.glb) file");
    EXPECT_EQ(errorOf("B"), "scenes/B.json: object 'Bus' component 'Renderer' field 'model': no model named 'absent' "
                            "(not in \"models\" and no file assets/models/absent.glb)");
}

TEST_F(ModelTest, BadFilesAreErrorsNamingTheFileAndWhatIsWrong) {
    std::string good = sampleModel().bytes();
    auto spoiled = [](auto change) {
        testglb::Builder b = sampleModel();
        change(b);
        return b.bytes();
    };
    const struct {
        const char* what;
        std::string bytes;
        bool drawing;
        const char* message;
    } cases[] = {
        {"empty", "", false, "not a glTF binary (.glb) file"},
        {"version 1", std::string(good).replace(4, 1, "\x01"), false, "glTF binary version 1, expected 2"},
        {"cut short", good.substr(0, good.size() - 8), false, "truncated or padded"},
        {"JSON cut", std::string(good).replace(12, 4, std::string("\xff\xff\x00\x00", 4)), false, "no JSON chunk"},
        {"bad JSON", std::string(good).replace(20, 1, "x"), false, "model 'bad'"},
        {"child out of range", spoiled([](auto& b) { b.gltf()["nodes"][0]["children"] = {7}; }), false, "a bad child 7"},
        {"a loop", spoiled([](auto& b) { b.gltf()["nodes"][1]["children"] = {0}; }), false, "is its own ancestor"},
        {"skinned", spoiled([](auto& b) { b.gltf()["nodes"][0]["skin"] = 0; }), false, "skinned meshes"},
        {"accessor past the buffer", spoiled([](auto& b) { b.gltf()["accessors"][0]["count"] = 5000; }), true,
         "positions: runs past the end of its buffer"},
        {"index past the vertices", spoiled([](auto& b) { b.bin()[b.gltf()["bufferViews"][2]["byteOffset"].template get<size_t>()] = char(200); }),
         true, "an index past the last vertex"},
        {"points", spoiled([](auto& b) { b.gltf()["meshes"][0]["primitives"][0]["mode"] = 0; }), true, "only triangles are drawn"},
        {"no normals", spoiled([](auto& b) { b.gltf()["meshes"][0]["primitives"][0]["attributes"].erase("NORMAL"); }), true,
         "needs positions and normals"},
        {"cubic keys", spoiled([](auto& b) { b.gltf()["animations"][0]["samplers"][0]["interpolation"] = "CUBICSPLINE"; }), true,
         "cubic spline keys are not supported"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string got = readError(c.bytes, c.drawing);
        EXPECT_EQ(got.rfind("model 'bad': ", 0), 0u) << got;
        EXPECT_NE(got.find(c.message), std::string::npos) << got;
    }
    EXPECT_EQ(readError(good, true), "");
    try {
        ModelData::read((root_ / "none.glb").string(), "model 'none'");
        ADD_FAILURE() << "a missing file read";
    } catch (const ModelError& e) {
        EXPECT_STREQ(e.what(), "model 'none': cannot open the file");
    }
}

TEST_F(ModelTest, AFileThatFailedIsReadAgainOnceItIsFixed) {
    std::string path = file("late.glb", "nothing yet");
    EXPECT_THROW(ModelLibrary::get(path, "model 'late'"), ModelError);
    file("late.glb", sampleModel().bytes());
    auto data = ModelLibrary::get(path, "model 'late'");
    EXPECT_EQ(data->node("Body"), 0);
    EXPECT_EQ(ModelLibrary::get(path, "model 'late'"), data);
}
