// The window game's boot and frame loop.
//
//   Parts           what a run owns, torn down GL objects first, the window last
//   start()         script, settings, window, session, autopilot, drawing and sound, in that
//                   order, so a bad script opens nothing; each kind of failure to its exit code
//   step()/frame()  one frame: the player's input (fingers on the touch controls turned into
//                   keys and clicks, settings panel and full screen first, ad overlay before
//                   the game's buttons), script and autopilot, Runtime::frame,
//                   then sound and picture; a screenshot run follows the poses of every frame
//                   and draws only the chosen one offscreen
//   finish()        the screenshot, the campaign's verdict, settings and saved progress
#include "app/window/GameWindow.h"

#include <algorithm>
#include <iostream>
#include <optional>

#include "app/shell/Autopilot.h"
#include "app/shell/CampaignPlayer.h"
#include "app/shell/Script.h"
#include "app/shell/Session.h"
#include "platform/adnetworks/AdDisplay.h"
#include "platform/adnetworks/AdNetworks.h"
#include "platform/core/FatalError.h"
#include "platform/core/Runtime.h"
#include "platform/media/SoundLevels.h"
#include "platform/vehicle/CameraView.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/render/audio/AudioOutput.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/OffscreenTarget.h"
#include "platform/render/gl/SceneRenderer.h"
#include "platform/render/gl/Screenshot.h"
#include "platform/render/ui/AdOverlay.h"
#include "platform/render/ui/GameView.h"
#include "platform/render/ui/ImGuiLayer.h"
#include "platform/render/ui/SettingsPanel.h"
#include "platform/render/ui/TouchControls.h"
#include "platform/render/ui/UiZoom.h"
#include "platform/render/ui/UiLayout.h"
#include "platform/render/ui/UiRenderer.h"
#include "platform/render/window/InputMapper.h"
#include "platform/render/window/InputSources.h"
#include "platform/render/window/QualityGovernor.h"
#include "platform/render/window/ResolutionGovernor.h"
#include "platform/render/window/KeyNames.h"
#include "platform/render/window/Settings.h"
#include "platform/render/window/SettingsPlace.h"
#include "platform/render/window/TiltSteering.h"
#include "platform/render/window/Window.h"
#include "platform/scene/SceneFiles.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/store/DataDir.h"
#include "platform/core/Store.h"

namespace window {

namespace {

constexpr double kMaxFrameSeconds = 0.1; // a stall must not turn into one huge step
constexpr double kMinFrameSeconds = 1e-4;

void say(const std::string& line) { std::cerr << "busgame: " << line << '\n'; }

// The facade asks the primary network to pause the app while a full-screen ad covers it. A
// desktop window keeps the game's clock running (every ad of this game comes when play has
// already stopped: a finished or failed level, the pause panel, a loading screen whose timing
// must go on), so the window honours the option by holding the game's sound under the ad.
bool gameSoundHeld(rt::Runtime& rt) {
    rt::AdNetworks* networks = rt.findSystem<rt::AdNetworks>();
    rt::AdDisplay* ads = rt.findSystem<rt::AdDisplay>();
    return networks && ads && ads->interstitial().shown && networks->primary().appPausedWhileFullScreen();
}

// The key that switches the driving view while a bus is driven ("C"; a panel's own "C" button
// takes it while the panel is up), and the touch screen's Camera button presses it too.
constexpr const char* kCameraKey = "C";

rt::CameraView::Mode cameraMode(rt::Settings::View v) {
    switch (v) {
    case rt::Settings::View::Near: return rt::CameraView::Mode::Near;
    case rt::Settings::View::Cab: return rt::CameraView::Mode::Cab;
    case rt::Settings::View::Chase: break;
    }
    return rt::CameraView::Mode::Chase;
}

} // namespace

struct GameWindow::Parts {
    std::optional<shell::Script> script;
    std::unique_ptr<rt::Window> window;
    std::unique_ptr<rt::InputSources> input;
    std::unique_ptr<shell::Session> session;
    std::unique_ptr<shell::Autopilot> autopilot;
    shell::CampaignPlayer* campaign = nullptr; // the autopilot, when it plays the campaign
    std::unique_ptr<rt::ImGuiLayer> imgui;
    std::unique_ptr<rt::GameView> view;
    std::unique_ptr<rt::AudioOutput> audio;
    std::unique_ptr<rt::OffscreenTarget> offscreen;
    rt::SettingsPanel settingsPanel;
    rt::TouchControls touch;
    bool touchShown = false; // the touch controls show with --touch and on a device with a touch screen
    rt::ResolutionGovernor governor;
    rt::QualityGovernor quality; // High or Low drawing, by the graphics choice
    rt::Settings settings;
    std::unique_ptr<rt::SettingsPlace> settingsPlace; // none when there is no data folder to keep them in
    bool settingsDirty = false;
    unsigned soundChanges = 0;  // the game's last switch of the music, as seen (SoundLevels)
    bool centrePending = false; // the next tilt reading becomes the neutral angle
    std::optional<std::string> reportedLoadError;
    // Between frames.
    rt::FrameRequest frame;     // the window's frames: the UI covers the window, settings over it
    double last = 0;            // when the previous frame began
    double dt = 0;              // the previous frame's length
    bool followed = false;      // a screenshot run has followed the poses of its frames
    bool settingsWereOpen = false;
    std::optional<int> failed;  // the exit code of a failure in a frame

    // Parts go in the reverse order of their making: the GL objects before the window.
    ~Parts() {
        audio.reset();
        offscreen.reset();
        view.reset();
        imgui.reset();
        session.reset();
        input.reset();
        window.reset();
    }
};

GameWindow::GameWindow(shell::Options options, Backends backends)
    : options_(std::move(options)), backends_(std::move(backends)), fixedStep_(options_.stepGiven || !options_.screenshot.empty()),
      parts_(std::make_unique<Parts>()) {}

GameWindow::~GameWindow() = default;

std::string GameWindow::needsDisplayMessage(const std::string& why) {
    return "busgame needs a display to open its window (" + why +
           "); to play without one, run the headless runner instead: busgame-sim --scene NAME --script FILE "
           "(see busgame-sim --help)";
}

int GameWindow::failureCode(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const shell::ExpectationFailed& e) {
        // A script's check that did not hold: the game ran, it just did not do what was asked.
        say(e.what());
        return CheckFailed;
    } catch (const shell::ScriptError& e) {
        say(e.what());
        return BadInput;
    } catch (const shell::BootError& e) {
        say(e.what());
        return BadInput;
    } catch (const rt::ShaderError& e) {
        say(std::string("the graphics driver refuses the renderer: ") + e.what());
        return Fatal;
    } catch (const rt::FatalError& e) {
        say(std::string("fatal error: ") + e.what());
        return Fatal;
    } catch (const std::exception& e) {
        say(std::string("fatal error: ") + e.what());
        return Fatal;
    }
}

std::optional<int> GameWindow::start() {
    Parts& p = *parts_;
    bool screenshot = !options_.screenshot.empty();
    if (!backends_.windows->displayNamed()) {
        say(needsDisplayMessage("neither DISPLAY nor WAYLAND_DISPLAY is set"));
        return BadInput;
    }
    try {
        // The script is read before anything is opened, so a bad line touches nothing.
        shell::Session::registerTypes();
        if (!options_.script.empty()) p.script = shell::Script::load(options_.script, rt::TypeRegistry::global());

        try {
            const std::string dir = rt::DataDir::resolve(options_.dataDir);
            p.settingsPlace = backends_.settingsPlace ? backends_.settingsPlace(dir) : rt::SettingsPlace::folder(dir);
        } catch (const std::runtime_error& e) {
            say(std::string("settings are not kept: ") + e.what());
        }
        std::string notice;
        if (p.settingsPlace) p.settings = rt::Settings::load(*p.settingsPlace, notice);
        if (!notice.empty()) say(notice);

        rt::WindowConfig wc;
        wc.width = screenshot ? shotWidth() : p.settings.windowWidth;
        wc.height = screenshot ? shotHeight() : p.settings.windowHeight;
        wc.fullscreen = !screenshot && p.settings.fullscreen;
        wc.vsync = !fixedStep_ && p.settings.vsync;
        wc.visible = !screenshot;
        wc.mouseAsTouch = options_.touch;
        std::string why;
        p.window = backends_.windows->open(wc, why);
        if (!p.window) {
            say(needsDisplayMessage(why));
            return BadInput;
        }
        p.input = std::make_unique<rt::InputSources>(*p.window, *backends_.gamepad, *backends_.touchScreen);

        p.session = std::make_unique<shell::Session>(options_, std::cerr, *backends_.store);
        rt::Runtime& rt = p.session->runtime();
        rt.log().setSink([](rt::Log::Level level, const std::string& line) {
            say(std::string(level == rt::Log::Level::Warning ? "warning: " : "") + line);
        });
        shareSettings();
        p.session->loadFirstScene();
        if (options_.campaign) {
            auto campaign = std::make_unique<shell::CampaignPlayer>(&std::cout);
            p.campaign = campaign.get();
            p.autopilot = std::move(campaign);
        } else if (options_.autopilot) {
            p.autopilot = shell::Autopilot::create(rt, &why);
            if (!p.autopilot) {
                say("--autopilot: " + why);
                return BadInput;
            }
        }

        std::string assets = p.session->scenes().root() + "/assets";
        p.imgui = std::make_unique<rt::ImGuiLayer>(*p.window);
        p.view = std::make_unique<rt::GameView>(*p.imgui, assets);
        if (!screenshot && p.settings.dynamicResolution) {
            // Start where this GL is likely to keep its frame rate, not at full size.
            p.governor = rt::ResolutionGovernor(rt::ResolutionGovernor::startScaleFor(p.window->rendererName()));
            p.view->scene().setRenderScale(p.governor.scale());
        }
        chooseQuality(false);
        if (screenshot) {
            p.offscreen = std::make_unique<rt::OffscreenTarget>(shotWidth(), shotHeight());
            if (!p.offscreen->complete()) {
                say("cannot make an offscreen frame for the screenshot");
                return Fatal;
            }
            p.audio = rt::AudioOutput::none();
        } else {
            p.audio = backends_.openAudio(assets, notice);
            if (!notice.empty()) say(notice);
        }
        // The first frame measures from here.
        p.frame.imguiWindows = [this](const rt::UiLayout& layout) {
            Parts& parts = *parts_;
            rt::SettingsPanel::Where where;
            where.touch = parts.touchShown;
            where.desktopWindow = backends_.ownWindow;
            where.tilt = backends_.tilt ? backends_.tilt->access() : rt::TiltSensor::Access::None;
            where.tiltAngle = wheelAngle();
            where.pixelRatio = pixelRatio();
            rt::Settings before = parts.settings;
            if (parts.settingsPanel.draw(parts.settings, layout, parts.imgui->regular(), parts.imgui->bold(), where))
                applySettings(before);
            if (parts.settingsPanel.takeAskTilt() && backends_.tilt) backends_.tilt->ask();
            if (parts.settingsPanel.takeSetCentre()) parts.centrePending = true;
        };
        p.dt = options_.step;
        p.last = p.window->seconds();
        return std::nullopt;
    } catch (...) {
        return failureCode(std::current_exception());
    }
}

void GameWindow::applySettings(const rt::Settings& before) {
    Parts& p = *parts_;
    const rt::Settings& s = p.settings;
    rt::Window& win = *p.window;
    if (s.fullscreen != before.fullscreen) win.setFullscreen(s.fullscreen);
    if (s.windowWidth != before.windowWidth || s.windowHeight != before.windowHeight) win.setSize(s.windowWidth, s.windowHeight);
    if (s.vsync != before.vsync && !fixedStep_) win.setVsync(s.vsync);
    shareSettings();
    if (s.graphicsQuality != before.graphicsQuality) chooseQuality(true);
    p.settingsDirty = true;
}

void GameWindow::chooseQuality(bool fromPanel) {
    Parts& p = *parts_;
    // The command line's choice until the player makes one in the settings panel. A screenshot
    // draws High unless told otherwise: a picture must not depend on the machine taking it.
    std::string word = p.settings.graphicsQuality;
    if (!fromPanel && !options_.graphics.empty()) word = options_.graphics;
    else if (!fromPanel && !options_.screenshot.empty()) word = "high";
    auto choice = rt::QualityGovernor::parse(word).value_or(rt::QualityGovernor::Choice::Auto);
    p.quality = rt::QualityGovernor(choice, p.window->rendererName());
    p.view->scene().setQuality(p.quality.quality());
}

void GameWindow::shareSettings() {
    Parts& p = *parts_;
    const rt::Settings& s = p.settings;
    rt::Runtime& rt = p.session->runtime();
    rt::SoundLevels& levels = rt.system<rt::SoundLevels>();
    levels.set(s.musicVolume, s.musicOn, s.effectsVolume, s.engineVolume);
    p.soundChanges = levels.changes();
    rt.system<rt::CameraView>().mode = cameraMode(s.view);
}

void GameWindow::followGame() {
    // The game switched the music (the menu's Music On/Off): the settings keep it, at once.
    Parts& p = *parts_;
    const rt::SoundLevels& levels = p.session->runtime().system<rt::SoundLevels>();
    if (levels.changes() == p.soundChanges) return;
    p.soundChanges = levels.changes();
    p.settings.musicOn = levels.musicOn();
    p.settings.musicVolume = levels.musicVolume;
    p.settingsDirty = true;
    saveSettings();
}

std::optional<float> GameWindow::wheelAngle() const {
    if (!backends_.tilt) return std::nullopt;
    std::optional<rt::TiltSensor::Reading> r = backends_.tilt->reading();
    if (!r) return std::nullopt;
    return rt::TiltSteering::wheelAngle(r->beta, r->gamma, r->screenAngle);
}

float GameWindow::pixelRatio() const {
    return options_.screenshot.empty() ? parts_->window->pixelRatio() : float(options_.screenshotRatio);
}

void GameWindow::saveSettings() {
    Parts& p = *parts_;
    if (!p.settingsDirty) return;
    if (!p.settingsPlace) return;
    std::string error;
    if (!p.settings.save(*p.settingsPlace, error)) say("settings not saved: " + error);
    p.settingsDirty = false;
}

int GameWindow::takeScreenshot() {
    // Drawn offscreen with the UI sized to the picture; no pointer, so no hover.
    Parts& p = *parts_;
    rt::FrameRequest shot;
    shot.width = shotWidth();
    shot.height = shotHeight();
    shot.dt = p.dt;
    shot.uiWidth = float(shotWidth());
    shot.uiHeight = float(shotHeight());
    shot.followed = p.followed;
    if (p.touchShown) shot.touch = &p.touch;
    if (!options_.settingsPage.empty()) {
        // The panel as it opens on that page, over the frame the run ended on.
        const std::string& page = options_.settingsPage;
        p.settingsPanel.setOpen(true);
        p.settingsPanel.setPage(page == "controls"  ? rt::SettingsPanel::Page::Controls
                                : page == "display" ? rt::SettingsPanel::Page::Display
                                : page == "keys"    ? rt::SettingsPanel::Page::Keys
                                                    : rt::SettingsPanel::Page::Sound);
        shot.imguiWindows = p.frame.imguiWindows;
    }
    p.offscreen->bind();
    p.view->scene().bakeWholeMapNext(); // one frame: the whole light map in it
    p.view->draw(p.session->runtime(), shot);
    std::string error;
    bool ok = rt::Screenshot::writePng(options_.screenshot, shotWidth(), shotHeight(), error);
    rt::OffscreenTarget::unbind();
    if (!ok) {
        say(error);
        return BadInput;
    }
    return Ok;
}

bool GameWindow::step() {
    try {
        return frame();
    } catch (...) {
        parts_->failed = failureCode(std::current_exception());
        return false;
    }
}

bool GameWindow::frame() {
    Parts& p = *parts_;
    rt::Runtime& rt = p.session->runtime();
    rt::Window& win = *p.window;
    const bool screenshot = !options_.screenshot.empty();
    const bool playerDrives = !p.script && !p.autopilot && !screenshot;

    if (win.shouldClose() || rt.app().quitRequested()) return false;
    double now = rt.time().realTime();
    if (options_.seconds && now + rt::Time::kEpsilon >= *options_.seconds) return false;

    double frameStart = win.seconds();
    rt::RawInput raw = p.input->poll();
    if (screenshot) raw = rt::RawInput{}; // a screenshot depends on nothing but its inputs
    double t = win.seconds();
    double sincePrevious = t - p.last;
    p.dt = fixedStep_ ? options_.step : std::clamp(sincePrevious, kMinFrameSeconds, kMaxFrameSeconds);
    p.last = t;

    // 1. The player's input, then the script's and the autopilot's, for this frame. A
    // full-screen ad covers the game: the player's driving input does not reach the bus. The
    // settings panel pauses play, and so does a touch screen held upright (under its "turn your
    // phone" screen): the game runs no frame and hears nothing but the keys and taps that close
    // the panel (the panel itself is worked through ImGui).
    rt::AdDisplay* ads = rt.findSystem<rt::AdDisplay>();
    const bool adShown = ads && ads->interstitial().shown;
    p.touchShown = options_.touch || raw.touchScreen;
    p.view->hud().setTouch(p.touchShown);
    const bool upright = p.touchShown && rt::TouchControls::upright(float(win.width()), float(win.height()));
    const bool paused = p.settingsPanel.isOpen() || upright;
    const bool busRuns = rt::VehicleController::findPlayer(rt) != nullptr;
    if ((adShown || paused) && playerDrives) rt.input().clear();
    // Steering by tilt, where the player chose it and the phone tells its tilt: the steering
    // buttons give way to it. The first reading after the player set the centre becomes it.
    const std::optional<float> wheel = wheelAngle();
    if (p.centrePending && wheel) {
        p.settings.tiltNeutral = std::clamp(*wheel, -90.0f, 90.0f);
        p.centrePending = false;
        p.settingsDirty = true;
    }
    const bool tiltSteers = p.touchShown && p.settings.steering == rt::Settings::Steering::Tilt && backends_.tilt &&
                            backends_.tilt->access() == rt::TiltSensor::Access::Live;
    if (tiltSteers && wheel) raw.tilt = rt::TiltSteering::steer(*wheel, p.settings.tiltNeutral);
    // Fingers become the keys and clicks they stand for before the keys are read, on the game's
    // UI as it is drawn: clear of the banners shown now.
    const rt::UiLayout uiLayout = rt::AdOverlay::layout(ads, float(win.width()), float(win.height()));
    rt::UiZoom& zoom = rt.system<rt::UiZoom>(); // the widgets' touch sizes, as they are drawn
    zoom.set(p.touchShown, pixelRatio(), uiLayout.scale());
    if (p.touchShown)
        p.touch.apply(raw, float(win.width()), float(win.height()),
                      adShown || upright   ? rt::TouchControls::Shown::None
                      : busRuns && !paused ? (tiltSteers ? rt::TouchControls::Shown::DrivingByTilt : rt::TouchControls::Shown::Driving)
                                           : rt::TouchControls::Shown::Menu,
                      uiLayout, &zoom);
    rt::InputMapper::Result mapped = rt::InputMapper::apply(raw, p.settings.steeringSensitivity, rt.input(),
                                                            playerDrives && !adShown && !paused,
                                                            !adShown && (p.settingsPanel.isOpen() || (!paused && rt::ButtonFocus::worksButtons(rt))));
    if (adShown)
        for (const std::string& b : raw.gamepadPressed)
            if (std::string key = rt::AdOverlay::padKey(b); !key.empty()) mapped.buttonKeys.push_back(key);
    if (mapped.toggleSettings) p.settingsPanel.toggle();
    if (mapped.toggleFullscreen) {
        rt::Settings before = p.settings;
        p.settings.fullscreen = !p.settings.fullscreen;
        applySettings(before);
    }
    for (const std::string& key : mapped.buttonKeys) {
        // Escape closes the settings panel before it reaches the game (an ad comes first).
        if (key == "Escape" && p.settingsPanel.isOpen() && !adShown) {
            p.settingsPanel.setOpen(false);
            continue;
        }
        if (p.settingsPanel.isOpen() && !adShown) {
            p.settingsPanel.key(key);
            continue;
        }
        if (paused) continue;
        if (rt::AdOverlay::frameKey(ads, adShown, key)) continue;
        if (rt::KeyNames::same(key, kCameraKey) && busRuns && !adShown && !rt::UiRenderer::panelUp(rt)) {
            // Chase, near, cab, and round again.
            p.settings.view = rt::Settings::View((int(p.settings.view) + 1) % 3);
            shareSettings();
            p.settingsDirty = true;
            saveSettings();
            continue;
        }
        p.view->focus().press(rt, key);
    }
    // A tap has no hover before it, so ImGui cannot have claimed the pointer yet: a tap on the
    // settings panel is kept from the game by where the panel lies.
    if (p.touchShown) p.imgui->fingers(raw.touches);
    if (!p.imgui->wantsPointer() && !paused) {
        for (const rt::RawInput::Click& c : raw.clicks) {
            if (p.settingsPanel.covers(c.x, c.y)) continue;
            float rx, ry;
            uiLayout.toReference(c.x, c.y, rx, ry);
            p.view->focus().clear(); // a pointer player does not want the keys' ring
            if (rt::AdOverlay::frameClick(ads, adShown, rx, ry)) continue;
            rt::UiRenderer::clickAt(rt, rx, ry);
        }
    }
    if (!paused) {
        if (p.script && p.script->apply(rt, now)) return false;
        if (p.autopilot) p.autopilot->drive(rt);

        // 2. The frame.
        rt.frame(p.dt);
        if (auto err = rt.lastLoadError(); err && err != p.reportedLoadError) {
            say(*err);
            p.reportedLoadError = err;
        }
        p.view->frameDone(rt, p.dt);
        followGame();
    }
    if (p.campaign && p.campaign->state() != shell::CampaignPlayer::State::Playing) return false;
    if (p.settingsWereOpen && !p.settingsPanel.isOpen()) saveSettings();
    p.settingsWereOpen = p.settingsPanel.isOpen();

    // 3. Sound and picture.
    if (screenshot) {
        // Only the chosen frame is drawn, but every frame's poses are followed.
        p.view->follow(rt, p.dt);
        p.followed = true;
        return !(options_.at && rt.time().realTime() + rt::Time::kEpsilon >= *options_.at);
    }
    p.audio->sync(rt);
    p.audio->setVolume(gameSoundHeld(rt) ? 0.0f : 1.0f);
    rt::FrameRequest& frame = p.frame;
    frame.width = win.framebufferWidth();
    frame.height = win.framebufferHeight();
    frame.dt = p.dt;
    frame.pointerX = raw.pointerX;
    frame.pointerY = raw.pointerY;
    frame.pointerDown = raw.pointerDown;
    frame.touch = p.touchShown ? &p.touch : nullptr;
    frame.pixelRatio = pixelRatio();
    p.view->draw(rt, frame);
    double drawn = win.drawSeconds(frameStart, sincePrevious);
    float scaleDrawn = p.view->scene().renderScale();
    if (p.settings.dynamicResolution)
        p.view->scene().setRenderScale(p.governor.update(drawn));
    else
        p.view->scene().setRenderScale(1);
    p.view->scene().setQuality(p.quality.update(drawn, scaleDrawn, !p.settings.dynamicResolution));
    win.swapBuffers();
    return true;
}

void GameWindow::hidden() {
    Parts& p = *parts_;
    if (!p.session || p.failed) return;
    rt::Runtime& rt = p.session->runtime();
    // Escape clicks "Pause" in a level; elsewhere its button goes back or resumes, so only a
    // level's pause is pressed.
    if (rt::Button* b = rt::UiRenderer::buttonForKey(rt, "Escape"); b && b->label == "Pause") b->click();
    saveSettings();
    try {
        rt.store().flush();
    } catch (const std::exception& e) {
        say(std::string("warning: saved progress not written yet: ") + e.what());
    }
}

int GameWindow::finish() {
    Parts& p = *parts_;
    // A failure in a frame ends the run at once: its half-done frame is not committed.
    if (p.failed) return *p.failed;
    rt::Runtime& rt = p.session->runtime();
    rt::Window& win = *p.window;
    const bool screenshot = !options_.screenshot.empty();
    int code = Ok;
    if (screenshot) code = takeScreenshot();
    if (p.campaign && p.campaign->state() != shell::CampaignPlayer::State::Finished) {
        // A campaign cut short by the player (the window closed, --seconds) did not finish either.
        say(p.campaign->state() == shell::CampaignPlayer::State::Failed ? p.campaign->message()
                                                                         : "campaign: not finished");
        if (code == Ok) code = CheckFailed;
    }
    if (!win.fullscreen() && !screenshot) {
        int w = win.width(), h = win.height();
        if (w != p.settings.windowWidth || h != p.settings.windowHeight) {
            p.settings.windowWidth = std::clamp(w, 320, 7680);
            p.settings.windowHeight = std::clamp(h, 180, 4320);
            p.settingsDirty = true;
        }
    }
    saveSettings();
    try {
        rt.store().flush();
    } catch (const std::exception& e) {
        say(std::string("saved progress: ") + e.what());
        return Fatal;
    }
    return code;
}

} // namespace window
