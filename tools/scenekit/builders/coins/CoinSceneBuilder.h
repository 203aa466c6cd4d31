#pragma once
// Lays out the coin course "SampleScene2" from coin_levels.json. The parts, one source each:
//   CoinSceneBuilder.cpp   the order of the scene, materials, the controller's wiring
//   CoinInterface.cpp      environment, cameras, music, the canvas with its panels, the bus
//   CoinCourse.cpp         one level: road, start, checkpoints, coins, rollers, slow-motion and
//                          boost zones, failure zones, finish and fireworks, the driving line
#include <string>
#include <vector>

#include "CoinLevels.h"
#include "CoursePath.h"
#include "kit/SceneWriter.h"

namespace scenekit::coins {

inline constexpr int kLevelCount = 10;
inline constexpr double kRoadWidth = 10;

class CoinSceneBuilder {
public:
    explicit CoinSceneBuilder(CoinLevels levels);
    Json build();

private:
    using Id = SceneWriter::Id;

    struct LevelRefs {
        Id level = -1, fireworks = -1;
        std::vector<Id> rollers;
    };

    void materials();
    void environment();
    void cameras();
    void music();
    void userInterface();
    void bus();
    void level(size_t n);

    // Level parts.
    void road(Id parent, const CoursePath& path);
    Id zone(Id parent, const std::string& name, const std::string& tag, const Pose& pose, V3 size);
    void checkpoint(Id parent, const std::string& name, const Pose& pose);
    void coinLine(Id parent, const CoursePath& path, const CoinLine& line, int& index);
    void rollers(Id parent, const CoursePath& path, const LevelSpec& level, LevelRefs& refs);
    void hazard(Id parent, const CoursePath& path, const Hazard& h, size_t k);
    void finish(Id parent, const CoursePath& path, const LevelSpec& level, size_t n, LevelRefs& refs);
    void drivingLine(Id parent, const CoursePath& path, const LevelSpec& level);

    Json call(const std::string& op) const;
    Json call(const std::string& op, const std::string& arg) const;

    CoinLevels spec_;
    SceneWriter w_;
    std::vector<LevelRefs> levels_;

    Id gameManager_ = -1, controls_ = -1, driveCam_ = -1, slowCam_ = -1, music_ = -1, canvas_ = -1;
    Id completePanel_ = -1, failedPanel_ = -1, pausedPanel_ = -1, noCashPanel_ = -1, countDown_ = -1;
    Id coinLabel_ = -1, engineButton_ = -1, coinContinue_ = -1, videoContinue_ = -1, openingText_ = -1;
    std::vector<Id> popUps_;
    Id bus_ = -1;
    std::vector<Id> parts_; // BusBody, BusD, BusUPTires, D02, D022, pintudepan, LW, RW
};

} // namespace scenekit::coins
