// A large scene's text is parsed on a thread of its own while the build takes its root objects
// one by one (ThreadSanitizer runs these).
//
//   ParseAhead       the items in order, a text that stops parsing late, a build that gives up early
//   the loader       the same scene and the same messages whether the text is parsed ahead or not
#include "platform/scene/ParseAhead.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneTestFiles.h"

namespace {

using rt::ParseAhead;
using rt::PlainDocument;

// `count` root objects "O0", "O1", ... each with a child, as a scene's "objects" list holds them.
std::string aheadObjects(size_t count) {
    std::string out;
    for (size_t i = 0; i < count; ++i)
        out += (i ? ",\n    " : "") + std::string(R"({"name": "O)") + std::to_string(i) +
               R"(", "position": [1.5, 2, 3], "children": [{"name": "Child", "tag": "T"}]})";
    return out;
}
// Enough of them to fill a text past the size that gets a thread.
constexpr size_t kAheadObjects = ParseAhead::kThreadFrom / 64;

TEST(ParseAhead, HandsOutTheObjectsInOrderAsTheFinalDocumentHoldsThem) {
    std::string text = R"({"format": 1, "objects": [)" + aheadObjects(kAheadObjects) + "]}";
    ASSERT_GE(text.size(), ParseAhead::kThreadFrom);
    PlainDocument doc;
    ParseAhead ahead(doc, text);
    std::vector<const PlainDocument::Value*> items;
    while (const PlainDocument::Value* item = ahead.next()) items.push_back(item);
    ASSERT_TRUE(ahead.finish());
    const PlainDocument::Value* list = doc.root().find("objects");
    ASSERT_EQ(items.size(), list->size);
    for (size_t i = 0; i < items.size(); ++i) {
        ASSERT_EQ(items[i]->members, list->item(i).members) << i; // the same members, not a copy of them
        ASSERT_EQ(items[i]->find("name")->string(), "O" + std::to_string(i));
    }
    EXPECT_EQ(ahead.next(), nullptr);
}

TEST(ParseAhead, ATextThatStopsParsingLateStillHandsOutWhatCameBefore) {
    // Non-ASCII text is the strict parser's: the plain parse fails there, at the last object.
    std::string text = R"({"format": 1, "objects": [)" + aheadObjects(kAheadObjects) + ", {\"name\": \"Caf\xc3\xa9\"}]}";
    PlainDocument doc;
    ParseAhead ahead(doc, text);
    size_t count = 0;
    while (ahead.next()) ++count;
    EXPECT_EQ(count, kAheadObjects);
    EXPECT_FALSE(ahead.finish());
}

TEST(ParseAhead, ABuildThatGivesUpEarlyStopsTheParse) {
    std::string text = R"({"format": 1, "objects": [)" + aheadObjects(kAheadObjects * 4) + "]}";
    for (int round = 0; round < 20; ++round) {
        PlainDocument doc;
        ParseAhead ahead(doc, text);
        ASSERT_NE(ahead.next(), nullptr);
        // Gone here, with the parse most likely still running: it stops at its next object.
    }
}

// ---- the loader -----------------------------------------------------------------------------------

// An asset found by its name under assets/samples/, and read ahead on the parse's thread.
struct AheadSample : rt::Asset {
    static constexpr const char* kAssetKind = "sample";
    explicit AheadSample(const std::string& name) : Asset(name, kAssetKind) {}
};

struct AheadPointer : rt::Component {
    int count = 0;
    rt::Ref<rt::SceneObject> target;
    rt::Ref<AheadSample> sample;
    static void describe(rt::TypeBuilder<AheadPointer>& t) {
        t.field("count", &AheadPointer::count);
        t.field("target", &AheadPointer::target);
        t.field("sample", &AheadPointer::sample);
    }
};

// An asset whose entry names an object: the header's readers run before any object is made, and
// must find none whichever way the text is parsed.
struct AheadMarker : rt::Asset {
    explicit AheadMarker(const std::string& name) : Asset(name, "marker") {}
};

class ParseAheadLoad : public scenetest::TempRoot {
protected:
    void SetUp() override {
        TempRoot::SetUp();
        write("assets/samples/a.txt", "a");
        write("assets/samples/b.txt", "b");
        registry_.add<AheadPointer>("Pointer");
        registry_.addAssetKind({AheadSample::kAssetKind, "samples", {"name"},
                                [](const std::string& name, const nlohmann::json&, rt::AssetReader&) {
                                    return std::make_unique<AheadSample>(name);
                                },
                                "samples", ".txt",
                                [](const std::string& name, const std::string&, rt::AssetReader&) {
                                    return std::make_unique<AheadSample>(name);
                                },
                                [this](const std::string& name, const std::string& rel, const std::string& path) {
                                    std::lock_guard<std::mutex> lock(warmedLock_);
                                    warmed_.push_back(name + " " + rel + " " + path.substr(root().size()));
                                }});
        registry_.addAssetKind({"marker", "markers", {"name", "at"},
                                [](const std::string& name, const nlohmann::json& entry, rt::AssetReader& r) {
                                    if (entry.contains("at")) r.object(entry["at"].get<std::string>());
                                    return std::make_unique<AheadMarker>(name);
                                },
                                "", "", nullptr, nullptr});
    }

    std::unique_ptr<rt::Scene> load(const std::string& text) {
        return rt::SceneLoader(registry_, root()).load(text, "scenes/Big.json", "Big");
    }
    std::string errorOf(const std::string& text) {
        try {
            load(text);
        } catch (const rt::SceneLoadError& e) {
            return e.what();
        }
        return "";
    }
    // The scene of `top` (the top-level keys but "objects") and the objects `before`, then
    // `filler` plain objects, then the objects `after`.
    static std::string scene(const std::string& top, const std::string& before, size_t filler,
                             const std::string& after = "") {
        std::string list = before;
        if (filler) list += (list.empty() ? "" : ", ") + aheadObjects(filler);
        if (!after.empty()) list += (list.empty() ? "" : ", ") + after;
        return "{" + top + (top.empty() ? "" : ", ") + R"("objects": [)" + list + "]}";
    }

    std::vector<std::string> warmed() {
        std::lock_guard<std::mutex> lock(warmedLock_);
        return warmed_;
    }

    rt::TypeRegistry registry_;
    std::mutex warmedLock_;
    std::vector<std::string> warmed_; // what the parse's thread read ahead
};

TEST_F(ParseAheadLoad, BuildsTheSameSceneAsAnInlineParse) {
    // The first object points at the last one: references are resolved once every object is there.
    const std::string first = R"({"name": "First", "components": [{"type": "Pointer", "count": 3, "target": "Last/Child"}]})";
    const std::string last = R"({"name": "Last", "active": false, "children": [{"name": "Child"}]})";
    auto big = load(scene(R"("format": 1)", first, kAheadObjects, last));
    auto small = load(scene(R"("format": 1)", first, 2, last));
    ASSERT_EQ(big->rootCount(), kAheadObjects + 2);
    const rt::SceneObject& bigLast = big->root(big->rootCount() - 1);
    EXPECT_EQ(bigLast.name(), "Last");
    EXPECT_FALSE(bigLast.activeSelf());
    auto* pointer = big->root(0).getComponent<AheadPointer>();
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(pointer->count, 3);
    EXPECT_EQ(pointer->target.get(), &bigLast.child(0));
    EXPECT_EQ(big->root(7).child(0).tag(), small->root(1).child(0).tag());
    EXPECT_EQ(big->root(7).transform().localPosition().x, 1.5f);
}

TEST_F(ParseAheadLoad, ReadsTheUnlistedAssetsAheadThatTheBuildWillAskFor) {
    auto pointer = [](const char* sample) {
        return std::string(R"({"type": "Pointer", "sample": ")") + sample + "\"}";
    };
    // Each named once, in the build's order; a name that is no file name, or no file, is left to the build.
    const std::string first = R"({"name": "First", "components": [)" + pointer("b") + ", " + pointer("a") +
                              R"(], "children": [{"name": "Inner", "components": [)" + pointer("b") + "]}]}";
    const std::string last = R"({"name": "Last", "components": [{"type": "Pointer", "count": 2}, )" + pointer("a") + "]}";
    auto built = load(scene(R"("format": 1)", first, kAheadObjects, last));
    if (ParseAhead::threaded())
        EXPECT_EQ(warmed(), (std::vector<std::string>{"b samples/b.txt /assets/samples/b.txt",
                                                       "a samples/a.txt /assets/samples/a.txt"}));
    else
        EXPECT_EQ(warmed(), std::vector<std::string>{}); // the browser: nothing beside the build
    auto* pointer0 = built->root(0).getComponent<AheadPointer>();
    ASSERT_NE(pointer0->sample.get(), nullptr);
    EXPECT_EQ(pointer0->sample->name(), "b");

    warmed_.clear();
    EXPECT_NE(errorOf(scene(R"("format": 1)", pointer("../a").insert(0, R"({"name": "X", "components": [)") + "]}",
                            kAheadObjects, R"({"name": "Y", "components": [)" + pointer("missing") + "]}")),
              "");
    EXPECT_EQ(warmed(), std::vector<std::string>{});

    // Listed samples are read by their entries, under their own names; a small text has no thread beside the build.
    load(scene(R"("format": 1, "samples": [{"name": "a"}])", first, kAheadObjects));
    load(scene(R"("format": 1)", first, 1));
    EXPECT_EQ(warmed(), std::vector<std::string>{});
}

TEST_F(ParseAheadLoad, GivesTheMessagesOfAnInlineParse) {
    const std::string format = R"("format": 1)";
    struct Case {
        const char* what;
        std::string top, before, after; // the objects before the filler and after it
    };
    const Case cases[] = {
        {"bad first object", format, R"({"name": "A/B"})", ""},
        {"unknown component type early", format, R"({"name": "A", "components": [{"type": "Nope"}]})", ""},
        {"unknown field late", format, "", R"({"name": "Z", "components": [{"type": "Pointer", "cont": 1}]})"},
        {"missing reference late", format, "", R"({"name": "Z", "components": [{"type": "Pointer", "target": "Nowhere"}]})"},
        {"reference to a missing child early", format, R"({"name": "A", "components": [{"type": "Pointer", "target": "A/Gone"}]})", ""},
        {"an asset naming an object", format + R"(, "markers": [{"name": "M", "at": "A"}])", R"({"name": "A"})", ""},
        {"wrong format", R"("format": 2)", "", ""},
        {"no format", "", "", ""},
        {"unknown top key after the objects", format, "", R"({"name": "Z"}], "lights": [)"},
        {"duplicate top key", format + R"(, "format": 1)", "", ""},
        {"syntax error late", format, "", R"({"name": "Z",})"},
        {"bad field of a non-ASCII object late", format, "",
         "{\"name\": \"Caf\xc3\xa9\", \"components\": [{\"type\": \"Pointer\", \"count\": \"x\"}]}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string big = scene(c.top, c.before, kAheadObjects, c.after);
        ASSERT_GE(big.size(), ParseAhead::kThreadFrom);
        std::string message = errorOf(big);
        EXPECT_NE(message, "");
        // Only syntax errors name a place in the text, and theirs is where the filler put it.
        if (message.find("invalid JSON") == std::string::npos)
            EXPECT_EQ(message, errorOf(scene(c.top, c.before, 1, c.after)));
    }
}

} // namespace
