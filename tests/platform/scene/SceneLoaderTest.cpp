// The validating loader on small scenes written in the test.
//
//   Probe, fixture     a component with a field of every kind; assets under a temporary root
//   bad scenes         one table: each malformed input and the message naming its place
//   messages           outside text cut and escaped
//   a good scene       every value and reference set, from the plain document and from the tree
//   parsed values      the loader's parser gives nlohmann's tree, number kinds included
//   paths              what counts as a path inside a folder
#include "platform/scene/SceneLoader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/media/AudioClip.h"
#include "platform/media/Material.h"
#include "platform/media/MediaTypes.h"
#include "platform/media/Picture.h"
#include "platform/media/Renderer.h"
#include "platform/scene/SceneFiles.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiTypes.h"
#include "platform/scene/SceneTestFiles.h"

namespace {

using scenetest::makeWav;

// A component with a field of every kind the loader has to resolve.
struct Probe : rt::Component {
    int count = 0;
    float speed = 0;
    std::string label;
    bool flag = false;
    rt::Vec3 offset;
    rt::Ref<rt::SceneObject> target;
    // Written in a scene as the path of an object, and resolved to the Probe on that object. An
    // object that exists but carries no Probe is an error of its own.
    rt::Ref<Probe> peer;
    rt::Ref<rt::Material> material;
    rt::Ref<rt::AudioClip> clip;
    rt::Ref<rt::Picture> picture;
    // Each entry is resolved by itself, so one bad path among good ones must still be reported
    // under the field's name.
    std::vector<rt::Ref<rt::SceneObject>> list;
    // Raised only by poke(), so a test can tell that a button's call reached this very component.
    int pokes = 0;
    void poke() { ++pokes; }

    // The strings are the keys a scene uses. The message for an unknown field lists them, and the
    // table of bad scenes expects that list to start with count, so keep count first.
    static void describe(rt::TypeBuilder<Probe>& t) {
        t.field("count", &Probe::count);
        t.field("speed", &Probe::speed);
        t.field("label", &Probe::label);
        t.field("flag", &Probe::flag);
        t.field("offset", &Probe::offset);
        t.field("target", &Probe::target);
        t.field("peer", &Probe::peer);
        t.field("material", &Probe::material);
        t.field("clip", &Probe::clip);
        t.field("picture", &Probe::picture);
        t.field("list", &Probe::list);
        // An operation is called by name from a button's onClick. The table of bad scenes relies
        // on there being no "kick" here.
        t.op("poke", &Probe::poke);
    }
};

struct Plain : rt::Component {};

// Gives each test its own root folder with a few assets and a registry holding the test's
// components next to the platform's. A test passes scene text to load() or errorOf() and looks at
// the scene or the message.
class SceneLoaderTest : public scenetest::TempRoot {
protected:
    // The base SetUp has to run first: it empties and creates root_, which the files below are
    // written into.
    void SetUp() override {
        TempRoot::SetUp();
        registry_.add<Probe>("Probe");
        registry_.add<Plain>("Plain");
        rt::registerMediaTypes(registry_);
        rt::registerUiTypes(registry_);
        // This write also creates assets/audio. The copy below does not create folders, so it has
        // to come after.
        write("assets/audio/horn.wav", makeWav(22050, 1, 16, 11025));   // 0.5 s
        // The game's own clips are Ogg Vorbis, found by name; a scene may also list a WAV.
        std::filesystem::copy_file(std::filesystem::path(rt::SceneFiles::defaultRoot()) / "assets/audio/hit.ogg",
                                   root_ / "assets/audio/beep.ogg");                           // 0.25 s
        // The file is found by its name and starts like an Ogg page, so the failure has to come
        // from decoding it and not from the search for it.
        write("assets/audio/broken.ogg", "OggS but no Vorbis stream follows");
        // RIFX stands where the reader wants RIFF, so the file is refused by its header.
        write("assets/audio/broken.wav", "RIFX not a wave file at all");
        // These three bytes are no image, yet the good scene uses both pictures. That test
        // therefore depends on loading a scene without decoding its pictures.
        write("assets/pictures/logo.png", "png");
        write("assets/pictures/icon.png", "png");
    }

    // The text is loaded from memory; no scenes/Bad.json is written. That path only serves as the
    // prefix of each message. A failed load throws out of here, which fails a test that expected a
    // good scene.
    std::unique_ptr<rt::Scene> load(const std::string& text) {
        return rt::SceneLoader(registry_, root()).load(text, "scenes/Bad.json", "Bad");
    }
    // The message of the load's error, or "" when it loads.
    std::string errorOf(const std::string& text) {
        // Only SceneLoadError is turned into text. An exception of another type escapes and fails
        // the test, so malformed input has to end in the loader's own error.
        try {
            load(text);
        } catch (const rt::SceneLoadError& e) {
            return e.what();
        }
        return "";
    }

    // Filled in SetUp and handed to the new loader that each load() makes.
    rt::TypeRegistry registry_;
};

// Wraps a list of objects into a scene with one material "Red".
std::string withObjects(const std::string& objects) {
    // The argument is pasted in as it stands and must bring its own brackets, which lets a case
    // pass broken or absurdly deep text. With Red as the one material, any other name is unknown.
    return R"({"format": 1, "materials": [{"name": "Red", "color": [1, 0, 0]}], "objects": )" + objects + "}";
}
// Root with two children and one Probe on Root/Child whose fields are `fields`.
std::string probeFields(const std::string& fields) {
    // The fields follow a comma, so they must not be empty. The two Twins make Root/Twin
    // ambiguous, and Bare has no components, so a reference to a Probe on it fails. The Probe's
    // place as a JSON pointer is /objects/0/children/0/components/0, which the duplicate key case
    // spells out.
    return withObjects(R"([{"name": "Root", "children": [
        {"name": "Child", "components": [{"type": "Probe", )" + fields + R"(}]},
        {"name": "Twin"}, {"name": "Twin"}, {"name": "Bare"}]}])");
}

// Objects nested `depth` levels deep.
std::string nested(int depth) {
    // Every level closes with the same two characters, so the closing text can grow at its end
    // like the opening one. A depth of 2 gives N holding a list with one N, whose own list is
    // empty.
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += R"({"name": "N", "children": [)";
        close += "]}";
    }
    return withObjects("[" + open + close + "]");
}

// One row of the table: what labels the row when it fails, text is the whole scene document, and
// message is the part of the error that matters.
struct BadCase {
    const char* what;
    std::string text;
    std::string message; // must appear in the error, after "scenes/Bad.json: "
};

// Each row must fail with the path of the scene first and the row's message somewhere after it.
// Messages are matched in part, so a row can leave out a tail such as the full list of fields.
TEST_F(SceneLoaderTest, MalformedScenesGiveOneMessageNamingThePlace) {
    // The place of every field that probeFields() writes, since its Probe sits on Root/Child.
    // Renaming either object there means changing this too.
    const std::string field = "object 'Root/Child' component 'Probe' field ";
    // Lines and columns count from 1: in the first row the stray brace follows two spaces,
    // "objects", a colon, a space and a bracket, which makes it column 15. The number rows hit
    // different limits: 1e400 does not fit a double and fails in the parser, while 1e300 parses
    // and fails only when stored in a float or an int. nested(200) makes about 400 JSON levels,
    // under the parser's 512, so it is the limit of 128 objects that stops it.
    const BadCase cases[] = {
        {"syntax error", "{\"format\": 1,\n  \"objects\": [}", "invalid JSON: parse error at line 2, column 15"},
        {"empty file", "", "invalid JSON"},
        {"number overflow", "{\"format\": 1,\n\"objects\": [1e400]}", "invalid JSON: at line 2, column 13: number overflow parsing '1e400'"},
        {"duplicate key", probeFields(R"("count": 1, "count": 2)"),
         "key \"count\" appears twice in the object at /objects/0/children/0/components/0"},
        {"top level not an object", "[]", "expected a JSON object at the top level"},
        {"missing format", R"({"objects": []})", "missing \"format\""},
        {"wrong format", R"({"format": 2, "objects": []})", "unsupported \"format\" 2"},
        {"missing objects", R"({"format": 1})", "missing \"objects\""},
        {"unknown top key", R"({"format": 1, "objects": [], "lights": []})", "unknown key 'lights'"},
        {"unknown type", withObjects(R"([{"name": "Root", "children": [{"name": "Child", "components": [{"type": "Nope"}]}]}])"),
         "object 'Root/Child' components[0]: unknown component type 'Nope'"},
        {"component without type", withObjects(R"([{"name": "Root", "components": [{"count": 1}]}])"),
         "object 'Root' components[0]: missing \"type\""},
        {"unknown field", probeFields(R"("cont": 3)"), "object 'Root/Child' component 'Probe': unknown field 'cont' (fields: count,"},
        {"string for number", probeFields(R"("speed": "fast")"), field + "'speed': expected a number"},
        {"number for string", probeFields(R"("label": 3)"), field + "'label': expected a string"},
        {"short vector", probeFields(R"("offset": [1, 2])"), field + "'offset': expected three numbers [x, y, z]"},
        {"out-of-range int", probeFields(R"("count": 3000000000)"), field + "'count': number out of range"},
        {"fraction for int", probeFields(R"("count": 1.5)"), field + "'count': expected a whole number"},
        {"enabled not a flag", probeFields(R"("enabled": "no")"),
         "object 'Root/Child' component 'Probe' key 'enabled': expected true or false"},
        {"missing reference", probeFields(R"("target": "Root/Nobody")"),
         field + "'target': no object at path 'Root/Nobody': 'Root' has no child named 'Nobody'"},
        {"missing root", probeFields(R"("target": "Nowhere/Child")"), field + "'target': no object at path 'Nowhere/Child'"},
        {"ambiguous reference", probeFields(R"("target": "Root/Twin")"),
         field + "'target': ambiguous path 'Root/Twin': 'Root' has 2 children named 'Twin'"},
        {"reference in a list", probeFields(R"("list": ["Root", "Root/Gone"])"), field + "'list': no object at path 'Root/Gone'"},
        {"component of wrong type", probeFields(R"("peer": "Root/Bare")"),
         field + "'peer': object 'Root/Bare' has no Probe"},
        {"unknown material", probeFields(R"("material": "Blue")"), field + "'material': no material named 'Blue'"},
        {"missing clip file", probeFields(R"("clip": "siren")"),
         field + "'clip': no clip named 'siren' (not in \"clips\" and no file assets/audio/siren.ogg)"},
        {"clip name leaving audio/", probeFields(R"("clip": "../audio/horn")"), field + "'clip': no clip named '../audio/horn' (not in \"clips\")"},
        {"malformed clip file", probeFields(R"("clip": "broken")"),
         field + "'clip': clip 'broken' file assets/audio/broken.ogg: not an Ogg Vorbis stream (stb_vorbis error 31)"},
        {"missing picture", probeFields(R"("picture": "nope")"), field + "'picture': no picture named 'nope'"},
        {"unknown object key", withObjects(R"([{"name": "Root", "postion": [0, 0, 0]}])"), "object 'Root': unknown key 'postion'"},
        {"missing name", withObjects(R"([{"name": "Root"}, {"tag": "Player"}])"), "objects[1]: missing \"name\""},
        {"missing child name", withObjects(R"([{"name": "Root", "children": [{}]}])"),
         "object 'Root' children[0]: missing \"name\""},
        {"empty name", withObjects(R"([{"name": ""}])"), "objects[0]: \"name\" must be a non-empty string"},
        {"name with slash", withObjects(R"([{"name": "A/B"}])"), "objects[0]: name 'A/B' contains '/'"},
        {"bad position", withObjects(R"([{"name": "Root", "position": [0, "up", 0]}])"),
         "object 'Root' key 'position': expected three numbers"},
        {"active not bool", withObjects(R"([{"name": "Root", "active": 1}])"), "object 'Root' key 'active': expected true or false"},
        {"children not a list", withObjects(R"([{"name": "Root", "children": {}}])"), "object 'Root': \"children\" must be a list"},
        {"nested too deep", nested(200), "objects are nested deeper than 128 levels"},
        {"values nested too deep", withObjects(std::string(100000, '[') + std::string(100000, ']')),
         "invalid JSON: lists and objects nested deeper than 512 levels"},
        {"whole number out of range", probeFields(R"("count": 1e300)"), field + "'count': number out of range for a 32-bit integer"},
        {"whole number past 2^63", probeFields(R"("count": 18446744073709551615)"),
         field + "'count': number out of range for a 32-bit integer"},
        {"whole number not whole", probeFields(R"("count": 2.5)"), field + "'count': expected a whole number"},
        {"number out of float range", probeFields(R"("speed": 1e300)"), field + "'speed': number out of range"},
        {"vector out of float range", probeFields(R"("offset": [0, -1e39, 0])"), field + "'offset': number out of range"},
        {"unknown sky", R"({"format": 1, "sky": "Night", "objects": []})", "key 'sky': no material named 'Night'"},
        {"material without colour", R"({"format": 1, "materials": [{"name": "Red"}], "objects": []})",
         "material 'Red': missing \"color\""},
        {"two materials of one name",
         R"({"format": 1, "materials": [{"name": "Red", "color": [1,0,0]}, {"name": "Red", "color": [1,0,0]}], "objects": []})",
         "material 'Red': declared twice"},
        {"clip file outside assets", R"({"format": 1, "clips": [{"name": "x", "file": "../scenes/x.wav"}], "objects": []})",
         "clip 'x': file '../scenes/x.wav' must be a relative path inside assets/"},
        {"absolute clip file", R"({"format": 1, "clips": [{"name": "x", "file": "/etc/passwd"}], "objects": []})",
         "clip 'x': file '/etc/passwd' must be a relative path inside assets/"},
        {"declared clip missing", R"({"format": 1, "clips": [{"name": "x", "file": "audio/x.wav"}], "objects": []})",
         "clip 'x': no file assets/audio/x.wav"},
        {"declared clip malformed", R"({"format": 1, "clips": [{"name": "b", "file": "audio/broken.wav"}], "objects": []})",
         "clip 'b' file assets/audio/broken.wav: not a RIFF/WAVE file"},
        {"bad button call", withObjects(R"([{"name": "Root", "components": [{"type": "Probe"},
             {"type": "Button", "onClick": {"target": "Root", "component": "Probe", "operation": "kick"}}]}])"),
         "object 'Root' component 'Button' field 'onClick': Probe has no operation 'kick'"},
        {"second component of a type", withObjects(R"([{"name": "Root", "components": [{"type": "Probe"},
             {"type": "Probe", "speed": true}]}])"),
         "object 'Root' component 'Probe' #2 field 'speed': expected a number"},
    };
    // All rows run even when one fails, because the checks below are EXPECTs; the trace names the
    // row.
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string message = errorOf(c.text);
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix. A scene that loads by mistake gives an empty message and fails here.
        EXPECT_EQ(message.rfind("scenes/Bad.json: ", 0), 0u) << message;
        EXPECT_NE(message.find(c.message), std::string::npos) << "got: " << message;
    }
}

// A sound file that is a FIFO or a link to a device would block the load or read without end: it
// is named for what it is, listed in the scene or not.
TEST_F(SceneLoaderTest, AnAssetFileThatIsNotARegularFileIsNamedForWhatItIs) {
    // Opening a FIFO for reading waits until someone opens it for writing, and nobody does here.
    // The loader has to look at the kind of file before it opens it, or this test hangs.
    ASSERT_EQ(mkfifo((root() + "/assets/audio/pipe.ogg").c_str(), 0644), 0);
    // The name belongs to a link, but the message must speak of a device, so the check has to
    // follow the link to its target.
    std::filesystem::create_symlink("/dev/zero", root() + "/assets/audio/zero.ogg");
    // The clip listed in the scene is reported under its own name and file; the one below is found
    // only by name, and its reason is part of the "no clip named" message.
    EXPECT_EQ(errorOf(R"({"format": 1, "clips": [{"name": "p", "file": "audio/pipe.ogg"}], "objects": []})"),
              "scenes/Bad.json: clip 'p': file assets/audio/pipe.ogg: a FIFO, not a regular file");
    EXPECT_NE(errorOf(R"({"format": 1, "objects": [{"name": "Root", "components": [{"type": "Probe", "clip": "zero"}]}]})")
                  .find("no clip named 'zero' (not in \"clips\"; file assets/audio/zero.ogg: a device, not a regular file)"),
              std::string::npos);
}

// Input echoed in a message is cut and escaped, so a hostile file cannot flood the terminal or
// the trace, or write control bytes into them.
TEST_F(SceneLoaderTest, MessagesQuoteInputCutAndEscaped) {
    // 1 << 20 is 1048576, the size that the last check of this test expects to read in the
    // message.
    std::string huge(1 << 20, 'k');
    // In the raw string the escapes are still plain text. They become an ESC byte and a newline
    // only when the JSON is parsed, so the message has to escape the decoded key.
    for (const std::string& key : {huge, std::string(R"(bad\u001b[2J\nkey)")}) {
        std::string message = errorOf(withObjects(R"([{"name": "Root", ")" + key + R"(": 1}])"));
        // Cut here as well, so that a failure of this test does not print a megabyte.
        SCOPED_TRACE(message.substr(0, 200));
        EXPECT_NE(message.find("unknown key"), std::string::npos);
        // The limit holds for the whole message, with the file, the object's place and the quoted
        // key together.
        EXPECT_LT(message.size(), 400u);
        // A plain char may be signed, and then bytes from 0x80 up would compare as negative and
        // fail. The cast leaves only real control bytes below 0x20, newline included.
        for (char c : message) EXPECT_GE(static_cast<unsigned char>(c), 0x20);
    }
    EXPECT_NE(errorOf(withObjects(R"([{"name": "Root", ")" + huge + R"(": 1}])")).find("(1048576 bytes)"), std::string::npos);
}

// Built twice: from the loader's plain document, and (one \u escape sends the whole text there)
// from nlohmann's tree; both must give this same scene.
class GoodSceneTest : public SceneLoaderTest, public ::testing::WithParamInterface<const char*> {};

// Loads one scene that uses every kind of field and reference, then checks the objects, the Probe
// on Root, the assets, the sky, the renderer and the button in turn.
TEST_P(GoodSceneTest, BuildsWithEveryValueAndReferenceSet) {
    // Horn and Logo are declared, while beep and icon are found by name. Root's Probe points at
    // objects further down in the text and Grand's points back up at Root, so references cannot be
    // resolved in one pass as objects are read.
    std::string text = R"({
      "format": 1, "sky": "Sky",
      "materials": [{"name": "Red", "color": [1, 0, 0]},
                    {"name": "Sky", "color": [0.2, 0.4, 0.9, 0.5], "pattern": "sky", "secondColor": [1, 1, 1], "emissive": true}],
      "clips": [{"name": "Horn", "file": "audio/horn.wav"}],
      "pictures": [{"name": "Logo", "file": "pictures/logo.png"}],
      "objects": [
        {"name": "Root", "tag": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
         "components": [{"type": "Probe", "count": -7, "speed": 2.5, "label": "hi", "flag": true, "offset": [4, 5, 6],
                         "target": "Root/Child/Grand", "peer": "Other", "material": "Red", "clip": "Horn",
                         "picture": "Logo", "list": ["Other", "Root/Child"]},
                        {"type": "Renderer", "shape": "sphere", "materials": ["Red", "Sky"], "enabled": false}],
         "children": [{"name": "Child", "active": false, "children": [
             {"name": "Grand", "components": [{"type": "Probe", "clip": "beep", "picture": "icon", "target": "Root"}]}]}]},
        {"name": "Other", "components": [
            {"type": "Probe", "clip": "beep"},
            {"type": "Button", "label": "Go", "onClick": {"target": "Root", "component": "Probe", "operation": "poke"}}]}
      ]})";
    // The 4 characters replaced are hi with its quotes, so the parameter has to be a whole JSON
    // string. Both parameters decode to hi, which the check of the label relies on.
    text.replace(text.find("\"hi\""), 4, GetParam());
    auto scene = load(text);

    // Stops the test here if a root is missing, since root(0) and root(1) are used below.
    ASSERT_EQ(scene->rootCount(), 2u);
    rt::SceneObject& root = scene->root(0);
    EXPECT_EQ(root.tag(), "Player");
    EXPECT_EQ(root.transform().localPosition(), rt::Vec3(1, 2, 3));
    // The angle is read back with a tolerance, whereas position and scale must be exact.
    EXPECT_NEAR(root.transform().localEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(root.transform().localScale(), rt::Vec3(2, 2, 2));
    // Other gives no tag, so this is the default.
    EXPECT_EQ(scene->root(1).tag(), "Untagged");

    rt::SceneObject* child = scene->find("Root/Child");
    rt::SceneObject* grand = scene->find("Root/Child/Grand");
    ASSERT_TRUE(child && grand);
    // Paths lead through inactive objects too: Child is switched off and Grand below it is still
    // found. Grand keeps its own flag on but is inactive in the hierarchy because of its parent.
    EXPECT_FALSE(child->activeSelf());
    EXPECT_TRUE(grand->activeSelf());
    EXPECT_FALSE(grand->activeInHierarchy());
    EXPECT_TRUE(scene->root(1).activeInHierarchy());

    Probe* p = root.getComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->count, -7);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_EQ(p->label, "hi");
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->offset, rt::Vec3(4, 5, 6));
    // References forward to objects created later in the file resolve too.
    EXPECT_EQ(p->target.get(), grand);
    // The scene says only "Other"; the type of the field makes the loader pick the Probe on it.
    EXPECT_EQ(p->peer.get(), scene->root(1).getComponent<Probe>());
    ASSERT_EQ(p->list.size(), 2u);
    EXPECT_EQ(p->list[0].get(), &scene->root(1));
    EXPECT_EQ(p->list[1].get(), child);
    // Red has three numbers, so its alpha becomes 1. Sky below gives a fourth, 0.5.
    EXPECT_EQ(p->material->color, (rt::Color{1, 0, 0, 1}));
    // 11025 frames at 22050 a second are 0.5, which a double holds exactly.
    EXPECT_DOUBLE_EQ(p->clip->length(), 0.5);
    EXPECT_EQ(p->picture->name(), "Logo");
    EXPECT_EQ(grand->getComponent<Probe>()->target.get(), &root);

    // Undeclared clips and pictures come from assets/audio and assets/pictures, once each.
    Probe* g = grand->getComponent<Probe>();
    EXPECT_NEAR(g->clip->length(), 0.25, 1e-4);
    // Compares addresses: both Probes that name beep must share one clip, not two equal ones.
    EXPECT_EQ(g->clip.get(), scene->root(1).getComponent<Probe>()->clip.get());
    EXPECT_NE(g->clip->file().find("assets/audio/beep.ogg"), std::string::npos);
    EXPECT_NE(g->picture->file().find("assets/pictures/icon.png"), std::string::npos);

    // The cast is not checked at run time; the name below confirms that this is the expected
    // material.
    auto* sky = static_cast<rt::Material*>(scene->skyMaterial());
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->name(), "Sky");
    EXPECT_EQ(sky->pattern, "sky");
    EXPECT_FLOAT_EQ(sky->color.a, 0.5f);
    EXPECT_TRUE(sky->emissive);

    auto* renderer = root.getComponent<rt::Renderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->shape, rt::Renderer::Shape::Sphere);
    // The key "enabled" works on a component without being among its described fields. Left out,
    // as on the Probe, it means enabled.
    EXPECT_FALSE(renderer->isEnabled());
    EXPECT_TRUE(p->isEnabled());
    ASSERT_EQ(renderer->materials().size(), 2u);
    // A material named twice in a scene is one object, here both the sky and the renderer's second
    // material.
    EXPECT_EQ(renderer->materials()[1].get(), sky);

    // The button's call is bound to Root's Probe.
    auto* button = scene->root(1).getComponent<rt::Button>();
    ASSERT_NE(button, nullptr);
    // The call returns true only if it was carried out, and the counter then shows that it ran
    // once and on Root's Probe.
    EXPECT_TRUE(button->onClick.invoke());
    EXPECT_EQ(p->pokes, 1);
}

// The raw string keeps the backslash, so the second text really holds an escape for the letter i
// and takes the way through nlohmann's parser.
INSTANTIATE_TEST_SUITE_P(BothDocuments, GoodSceneTest, ::testing::Values(R"("hi")", R"("h\u0069")"));

// The loader parses plain documents itself and leaves the rest to nlohmann's parser; either way
// the tree must be the one nlohmann builds, down to the kind of each number.
TEST(SceneLoaderParse, GivesNlohmannsTreeWithItsNumberKinds) {
    // The second document sits on the edges of the 64-bit kinds: 18446744073709551615 is the
    // largest unsigned value and -9223372036854775808 the smallest signed one, and the neighbour
    // just past each becomes a floating-point number. A lone 7 is fine here, because only load()
    // asks for an object at the top.
    const char* docs[] = {
        R"({"a": [1, -2, 0, -0, 3.5, -1e-3, 2E+2, 1.0]})",
        R"([18446744073709551615, 18446744073709551616, -9223372036854775808, -9223372036854775809])",
        // Decimals short enough to be read without strtod, and ones just past that.
        R"([0.1, 0.3, -0.0, 12.75, -0.001, 4.35, 2.675, 123456789012345.6, 999999999999999.9,
            1234567890123456.7, 0.30000000000000004, 1e22, 9.5e22, 1e23, 1.5e-7, 7e-22, 7e-23, 123.456e-5, 5e+3])",
        R"({"s": "tab\t quote\" slash\/ back\\ \b\f\n\r", "u": "\u00e9\ud83d\ude00"})",
        "{\"raw\": \"caf\xc3\xa9\"}",
        R"(  {"empty": {}, "none": [], "deep": [[[{"x": null, "y": true, "z": false}]]]}  )",
        "\xef\xbb\xbf{\"bom\": 1}",
        "7",
        // Long strings and runs of white space, which the parser reads 8 bytes at a time, and
        // numbers of many digits.
        "{\"plain text longer than a word\": \"abcdefghijklmnopqrstuvwxyz0123456789\"}",
        R"(["abcdefgh\"ijklmno\\pqrstuvw\/x", "abcdefghijklmnop\n", "a\tbcdefghijklmnopq"])",
        "[\"abcdefghijklmnop\xc3\xa9qrstu\", \"abcdef\xc3\xa9\", \"\303\251abcdefghij\"]",
        "{\n                 \t   \"k\":\n\n          [1,\r\n                    2,\n       \t\n        3]\n}\n",
        R"([123456789012345678, 1234567890123456789, 12345678901234567890, -1234567890123456789,
            1e0005, 1.5e-022, 0.000000000000000000001, 100000000000000000000.0])",
    };
    for (const char* text : docs) {
        nlohmann::json expected = nlohmann::json::parse(text);
        nlohmann::json got = rt::SceneLoader::parseJson(text, "t.json");
        // Has to hold before kinds are compared: with equal trees, each pointer looked up below
        // exists in both.
        ASSERT_EQ(got, expected) << text;
        // == counts 1, 1u and 1.0 equal: compare each value's kind as well.
        nlohmann::json flatGot = got.flatten(), flatExpected = expected.flatten();
        // Flattening turns {"a": [1, -2]} into the entries /a/0 and /a/1, so each number is
        // compared by itself and a failure names its place.
        for (auto& [pointer, value] : flatExpected.items())
            EXPECT_EQ(flatGot[pointer].type(), value.type()) << text << " at " << pointer;
    }
}

// Two dots are refused as a whole segment but allowed within a name, as in a..b.wav. Empty
// segments, a trailing slash, backslashes and drive letters are refused too, whatever the
// platform.
TEST(SceneLoaderPaths, OnlyRelativePathsInsideTheFolderAreContained) {
    for (const char* ok : {"a.wav", "audio/a.wav", "x/y/z.png", "a..b.wav"}) EXPECT_TRUE(rt::SceneLoader::isContainedPath(ok)) << ok;
    for (const char* bad : {"", "/etc/passwd", "../a.wav", "audio/../../a.wav", "audio//a.wav", "audio/", "a\\b.wav",
                            "C:/a.wav", ".."})
        EXPECT_FALSE(rt::SceneLoader::isContainedPath(bad)) << bad;
}

} // namespace
