#pragma once
// Lays out the hurdle course's scene "SampleScene1" from its compact description, with the scene
// kit's writer, shapes, widgets and bus rig. The parts, one source file each:
//   SampleScene1Builder.cpp  the order of the scene, materials, controllers, audio, interface,
//                            the bus with its six paint parts, the level controller's wiring
//   SampleScene1Levels.cpp   one level: road, start, hurdle rows, ramps, finish with its
//                            celebration, the rival and its race end, the driving line
#include <string>
#include <vector>

#include "HurdleLevels.h"
#include "kit/SceneWriter.h"

namespace scenekit::hurdle {

class SampleScene1Builder {
public:
    explicit SampleScene1Builder(HurdleLevels levels);
    Json build();

private:
    using Id = SceneWriter::Id;

    void materials();
    void controllers();
    void environment();
    void userInterface();
    void bus();
    void level(size_t n);

    // Level parts; `line` is the lateral offset of the driving line from the centre line.
    struct Hurdle {
        P2 at;
        double yaw;
        V3 size;
    };
    void road(Id parent, const CourseCurve& c, double lateral, double width, const std::string& name);
    std::vector<Hurdle> hurdles(const CourseCurve& c, const LevelSpec& l) const;
    double lineOffset(const LevelSpec& l, double s) const;
    void ramps(Id parent, const CourseCurve& c, const LevelSpec& l);
    Id finish(Id parent, const CourseCurve& c, double at, size_t n);
    void rival(Id parent, const CourseCurve& c, const LevelSpec& l, double finishAt);
    std::vector<V3> drivingLine(const CourseCurve& c, const LevelSpec& l) const;
    // Throws naming the level and the hurdle when one stands too close to the driving line.
    static void checkClearance(size_t n, const std::vector<Hurdle>& hs, const std::vector<V3>& line);

    Json call(const std::string& arg) const; // GameMangerUIFunc(arg)
    Json openingTexts() const;               // the opening card's words, one per level

    HurdleLevels spec_;
    SceneWriter w_;

    Id gameManager_ = -1, env_ = -1, floor_ = -1, canvas_ = -1, controls_ = -1, driveCam_ = -1, bus_ = -1;
    Id pausedPanel_ = -1, completePanel_ = -1, failedPanel_ = -1, startEng_ = -1, hitLabel_ = -1;
    Id music_ = -1, hitSound_ = -1, finCam_ = -1, opening_ = -1, openingText_ = -1;
    std::vector<Id> levels_, pars_, parts_;
};

} // namespace scenekit::hurdle
