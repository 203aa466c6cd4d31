// The committed models against the committed scenes (docs/models.md is their contract):
//   every file reads, within its triangle budget, with the nodes and clips the game moves
//   every model renderer of every scene names a model and a node it has
//   a bus's model fits the collider it dresses (no panel standing out of its sides, no wheel
//   face lying in the body's side), a person the figure's place
//   the garage shows each bus as its level drives it: the same model, nodes and paint
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/media/ModelLibrary.h"
#include "platform/scene/SceneFiles.h"

using namespace rt;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

const fs::path kRoot = SceneFiles::defaultRoot();

std::shared_ptr<const ModelData> model(const std::string& name) {
    return ModelLibrary::get((kRoot / "assets/models" / (name + ".glb")).string(), "model '" + name + "'");
}

json scene(const std::string& name) {
    std::ifstream in(kRoot / "scenes" / (name + ".json"));
    return json::parse(in);
}

struct Bounds {
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    void add(const Vec3& p) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    bool empty() const { return lo.x > hi.x; }
};

// Where a node's triangles lie as a renderer naming it draws them: under the node's turn and
// scale, at `at` (the object's place), its children in their places below it.
void nodeBounds(const ModelData& m, int node, const Vec3& at, Bounds& b, bool top = true, Quat turn = {}, Vec3 scale = Vec3::one()) {
    const ModelNode& n = m.nodes()[size_t(node)];
    Vec3 origin = top ? at : at + turn * n.translation.scaled(scale);
    Quat q = turn * n.rotation;
    Vec3 s = scale.scaled(n.scale);
    if (n.mesh >= 0)
        for (const ModelPrimitive& p : m.drawing().meshes[size_t(n.mesh)].primitives)
            for (const ModelVertex& v : p.vertices) b.add(origin + q * Vec3{v.px, v.py, v.pz}.scaled(s));
    for (int c : n.children) nodeBounds(m, c, origin, b, false, q, s);
}

// Calls `f(object, path, place)` for every object, its place the sum of the positions above
// it (the objects these tests look at are not turned).
void eachObject(const json& objects, const std::function<void(const json&, const std::string&, Vec3)>& f,
                const std::string& parent = "", Vec3 at = {}) {
    for (const json& o : objects) {
        std::string path = parent.empty() ? o["name"].get<std::string>() : parent + "/" + o["name"].get<std::string>();
        Vec3 here = at;
        if (o.contains("position")) here += Vec3{o["position"][0].get<float>(), o["position"][1].get<float>(), o["position"][2].get<float>()};
        f(o, path, here);
        if (o.contains("children")) eachObject(o["children"], f, path, here);
    }
}

const json* component(const json& o, const std::string& type) {
    if (o.contains("components"))
        for (const json& c : o["components"])
            if (c["type"] == type) return &c;
    return nullptr;
}

const json& child(const json& o, const std::string& path) {
    const json* cur = &o;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        std::string name = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const json* next = nullptr;
        for (const json& c : (*cur)["children"])
            if (c["name"] == name) next = &c;
        if (!next) throw std::runtime_error("no object " + path);
        cur = next;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return *cur;
}

const json& root(const json& s, const std::string& path) {
    size_t slash = path.find('/');
    for (const json& o : s["objects"])
        if (o["name"] == path.substr(0, slash)) return slash == std::string::npos ? o : child(o, path.substr(slash + 1));
    throw std::runtime_error("no object " + path);
}

std::map<std::string, Color> colours(const json& s) {
    std::map<std::string, Color> out;
    for (const json& m : s["materials"]) out[m["name"]] = {m["color"][0].get<float>(), m["color"][1].get<float>(), m["color"][2].get<float>(), 1};
    return out;
}

const char* const kScenes[] = {"GamePlay", "SampleScene1", "SampleScene2", "FrontEnd"};
const char* const kBusNodes[] = {"Body", "WheelFL", "WheelFR", "WheelRL", "WheelRR", "Door"};

} // namespace

TEST(ModelAssetsTest, EveryModelReadsWithinItsTriangleBudgetWithTheNodesAndClipsTheGameMoves) {
    // Triangles, by what the model is: the window draws a bus and a dozen people at once.
    const std::pair<const char*, int> budgets[] = {{"person_", 600}, {"bus", 2500}, {"coach", 2500}, {"shuttle", 2500}};
    int files = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(kRoot / "assets/models")) {
        std::string name = e.path().stem().string();
        SCOPED_TRACE(name);
        ++files;
        auto m = model(name);
        const ModelDrawing& d = m->drawing();
        int budget = 1500;
        for (auto& [prefix, most] : budgets)
            if (name.find(prefix) != std::string::npos) budget = most;
        EXPECT_LE(d.triangles(), budget);
        EXPECT_GT(d.triangles(), 0);
        for (const ModelMesh& mesh : d.meshes)
            for (const ModelPrimitive& p : mesh.primitives) EXPECT_GE(p.material, 0) << "a primitive without a material";
        if (name.rfind("person_", 0) == 0) {
            for (const char* clip : {"Walk", "Idle", "Sit"}) EXPECT_NE(d.clip(clip), nullptr) << clip;
            Bounds b;
            for (int r : m->roots()) nodeBounds(*m, r, m->nodes()[size_t(r)].translation, b);
            EXPECT_NEAR(b.lo.y, 0, 0.05); // standing on the ground at the object
            EXPECT_GE(b.hi.y, 1.2f);
            EXPECT_LE(b.hi.y, 1.85f);
            EXPECT_LE(b.hi.x - b.lo.x, 0.65f);
        }
    }
    EXPECT_GE(files, 10);
}

TEST(ModelAssetsTest, EveryModelRendererOfTheScenesNamesAModelAndANodeItHas) {
    int renderers = 0;
    for (const char* name : kScenes) {
        json s = scene(name);
        eachObject(s["objects"], [&](const json& o, const std::string& path, Vec3) {
            const json* r = component(o, "Renderer");
            if (!r || !r->contains("model")) return;
            ++renderers;
            SCOPED_TRACE(std::string(name) + ": " + path);
            auto m = model((*r)["model"]);
            if (!r->contains("node")) return;
            EXPECT_GE(m->node((*r)["node"]), 0) << "no node " << (*r)["node"];
        });
    }
    EXPECT_GT(renderers, 100);
}

// Each drivable bus: its model's nodes where its rig puts their objects, inside the collider's
// box (the body's mirrors 0.12 m out a side, door leaves and panels 7 cm at most)
// and down to the ground below it; the body's length and top those of the collider; wheels of
// radius 0.5 turning about their own centres, their faces off the body's sides.
TEST(ModelAssetsTest, EachBusModelFitsTheColliderItDresses) {
    int buses = 0;
    for (const char* name : {"GamePlay", "SampleScene1", "SampleScene2"}) {
        json s = scene(name);
        for (const json& bus : s["objects"]) {
            const json* collider = component(bus, "Collider");
            if (!component(bus, "VehicleController") || !collider) continue;
            ++buses;
            SCOPED_TRACE(std::string(name) + ": " + bus["name"].get<std::string>());
            const json& body = child(bus, "Body");
            const json& busModel = (*component(body, "Renderer"))["model"];
            auto m = model(busModel);
            Vec3 size{(*collider)["size"][0].get<float>(), (*collider)["size"][1].get<float>(), (*collider)["size"][2].get<float>()};
            Vec3 centre{(*collider)["center"][0].get<float>(), (*collider)["center"][1].get<float>(), (*collider)["center"][2].get<float>()};
            Vec3 lo = centre - size * 0.5f, hi = centre + size * 0.5f;
            for (const char* node : kBusNodes) EXPECT_GE(m->node(node), 0) << node;

            Bounds whole;
            eachObject(bus["children"], [&](const json& o, const std::string& path, Vec3 at) {
                const json* r = component(o, "Renderer");
                if (!r || !r->contains("node") || (*r)["model"] != busModel) return; // not a rider's bag
                SCOPED_TRACE(path);
                Bounds b;
                nodeBounds(*m, m->node((*r)["node"]), at, b);
                ASSERT_FALSE(b.empty());
                // The body's mirrors stand out; door leaves and panels lie on the sides.
                float side = (*r)["node"] == "Body" ? 0.13f : 0.07f;
                EXPECT_GE(b.lo.x, lo.x - side);
                EXPECT_LE(b.hi.x, hi.x + side);
                EXPECT_GE(b.lo.z, lo.z - 0.02f);
                EXPECT_LE(b.hi.z, hi.z + 0.02f);
                EXPECT_LE(b.hi.y, hi.y + 0.02f);
                EXPECT_GE(b.lo.y, -1.0f - 0.01f); // the ground
                if (path.find("Wheel") != std::string::npos) {
                    EXPECT_NEAR(b.hi.y - b.lo.y, 1.0f, 0.03f); // radius 0.5
                    EXPECT_NEAR((b.lo.y + b.hi.y) / 2, at.y, 0.02f); // turning about its own centre
                    // The tyre's outer face stands off the body's side plane (no flicker of two
                    // faces in one place).
                    float outer = std::max(std::fabs(b.lo.x), std::fabs(b.hi.x));
                    EXPECT_GT(std::fabs(outer - hi.x), 0.003f);
                }
                whole.add(b.lo);
                whole.add(b.hi);
            });
            // The body fills the box: its length and its roof.
            EXPECT_NEAR(whole.lo.z, lo.z, 0.1f);
            EXPECT_NEAR(whole.hi.z, hi.z, 0.1f);
            EXPECT_NEAR(whole.hi.y, hi.y, 0.15f);
        }
    }
    EXPECT_EQ(buses, 6); // the route's four, the hurdle course's, the coin course's
}

// The garage's route bus k is GamePlay's Bus k, and its course bus k, in each course mode, that
// course's bus in its paint variant k (GameManager1's and GameManager2's lists), node for node,
// place for place, colour for colour.
TEST(ModelAssetsTest, TheGarageShowsEachBusAsItsLevelDrivesIt) {
    json front = scene("FrontEnd"), route = scene("GamePlay"), hurdle = scene("SampleScene1");
    std::map<std::string, Color> frontColours = colours(front);
    // Child name -> (model, node, place) of every part of a bus's model under it (not the
    // people riding it, nor their bags).
    auto look = [](const json& bus) {
        std::map<std::string, std::string> out;
        const json& busModel = (*component(child(bus, "Body"), "Renderer"))["model"];
        eachObject(bus["children"], [&](const json& o, const std::string& path, Vec3 at) {
            const json* r = component(o, "Renderer");
            if (!r || !r->contains("node") || (*r)["model"] != busModel) return;
            char place[64];
            std::snprintf(place, sizeof place, "%.3f %.3f %.3f", at.x, at.y, at.z);
            out[path] = (*r)["model"].get<std::string>() + "/" + r->value("node", "") + " at " + place;
        });
        return out;
    };
    auto slots = [](const json& bus, const std::string& part, const std::map<std::string, Color>& palette) {
        std::vector<Color> out;
        for (const json& m : (*component(child(bus, part), "Renderer"))["materials"]) out.push_back(palette.at(m));
        return out;
    };

    const json* menu = nullptr;
    eachObject(front["objects"], [&](const json& o, const std::string&, Vec3) {
        if (component(o, "MenuManager")) menu = component(o, "MenuManager");
    });
    ASSERT_NE(menu, nullptr);
    const json& routeRow = (*menu)["CarSel"];
    ASSERT_EQ(routeRow.size(), 4u);
    for (size_t k = 0; k < routeRow.size(); ++k) {
        SCOPED_TRACE(routeRow[k].get<std::string>());
        auto shown = look(root(front, routeRow[k])), driven = look(root(route, "Bus" + std::to_string(k)));
        EXPECT_EQ(shown, driven);
        EXPECT_FALSE(shown.empty());
    }

    // The shared list's buses: one look for each course mode, shown while the garage serves
    // it (GarageLook), each the bus that mode's level drives in the variant's paint.
    const json& courseRow = (*menu)["CarSel1"];
    ASSERT_EQ(courseRow.size(), 3u);
    const char* decals[] = {"D021", "D0221", "D023"};
    struct Course {
        const char* button;
        const char* scene;
        const char* manager;
        const json* level = nullptr;
        std::map<std::string, Color> palette;
        const json* gm = nullptr;
    } courses[] = {{"M2", "SampleScene1", "GameManager1", nullptr, {}, nullptr},
                   {"M3", "SampleScene2", "GameManager2", nullptr, {}, nullptr}};
    json levels[2] = {hurdle, scene("SampleScene2")};
    for (size_t c = 0; c < 2; ++c) {
        courses[c].level = &levels[c];
        courses[c].palette = colours(levels[c]);
        eachObject(levels[c]["objects"], [&](const json& o, const std::string&, Vec3) {
            if (component(o, courses[c].manager)) courses[c].gm = component(o, courses[c].manager);
        });
        ASSERT_NE(courses[c].gm, nullptr) << courses[c].manager;
    }
    for (size_t k = 0; k < courseRow.size(); ++k) {
        const json& shown = root(front, courseRow[k]);
        const json* looks = component(shown, "GarageLook");
        ASSERT_NE(looks, nullptr) << courseRow[k];
        for (const Course& course : courses) {
            SCOPED_TRACE(courseRow[k].get<std::string>() + " in " + course.button);
            std::string lookName;
            for (size_t i = 0; i < (*looks)["Modes"].size(); ++i)
                if ((*looks)["Modes"][i] == course.button) lookName = (*looks)["Looks"][i].get<std::string>();
            ASSERT_FALSE(lookName.empty()) << "no look for the mode";
            const json& dressed = child(shown, lookName.substr(lookName.rfind('/') + 1));
            const json& driven = root(*course.level, (*course.gm)["Bus"]);
            // The look stands where the driven bus's middle would: the same model parts, in the
            // same places from the look's origin.
            EXPECT_EQ(look(dressed), look(driven));
            EXPECT_FALSE(look(dressed).empty());
            std::string v = std::to_string(k + 1);
            std::vector<std::pair<std::string, std::string>> variant = {
                {"BusBody", "BusBody" + v}, {"BusD", "BusD" + v}, {"BusUPTires", "BusUPTires" + v},
                {"D02", decals[k]}, {"D022", decals[k]}, {"pintudepan", "pintudepan" + v}};
            if ((*course.gm).contains("Wings")) {
                variant.push_back({"LW", ""});
                variant.push_back({"RW", ""});
            }
            for (auto& [part, list] : variant) {
                SCOPED_TRACE(part);
                std::vector<Color> paint;
                if (list.empty()) paint.push_back(course.palette.at((*course.gm)["Wings"][k]));
                else
                    for (const json& m : (*course.gm)[list]) paint.push_back(course.palette.at(m));
                EXPECT_EQ(slots(dressed, part, frontColours), paint);
            }
        }
    }
}
