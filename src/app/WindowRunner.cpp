/*
 * Opens an SDL window and runs the game in it until it is closed, a limit is reached or a
 * screenshot is taken. Each turn of the loop reads the window's size, feeds the waiting events to
 * WindowInput, runs one frame with the real time passed, draws, presents and then waits if a frame
 * rate is set. Clean-up rests on the order of the locals: the SDL session is declared first and so
 * destroyed last, after the painter, fonts and devices that use it. With a shown scene, the window
 * plays no sound of its own.
 */
#include "app/WindowRunner.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>

#include "app/WindowInput.h"
#include "engine/audio/MixerAudio.h"
#include "engine/core/NoHaptics.h"
#include "engine/core/SilentAudio.h"
#include "engine/haptics/ControllerHaptics.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/SdlPainter.h"
#include "engine/ui/TextInput.h"

namespace app {

namespace {

// Owns the window and renderer, and shuts SDL down on every way out of runWindow after SDL_Init
// has succeeded, early error returns included. Either pointer may still be null then.
struct SdlSession {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  ~SdlSession() {
    // The backend captures locals of runWindow by reference and uses the window, so it must be
    // gone from the shared TextInput before they are.
    engine::TextInput::shared().setBackend(nullptr);
    // The renderer belongs to the window and goes before it.
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
};

// The sound card and the controller's rumble for the scene while the window runs. Declared after
// the SDL session, so the scene is back on a silent device and no haptics, and lets go of the
// SDL ones, before SDL shuts down.
struct WindowDevices {
  engine::Scene& scene;
  explicit WindowDevices(engine::Scene& s) : scene(s) {
    scene.setAudio(engine::MixerAudio::open());
    scene.setHaptics(std::make_shared<engine::ControllerHaptics>());
  }
  ~WindowDevices() {
    scene.setAudio(std::make_shared<engine::SilentAudio>());
    scene.setHaptics(std::make_shared<engine::NoHaptics>());
  }
  // A copy's destructor would silence the scene while the window is still running.
  WindowDevices(const WindowDevices&) = delete;
  WindowDevices& operator=(const WindowDevices&) = delete;
};

// The window in the background, the sound holds where it is; back in front, it goes on.
void holdSoundInTheBackground(engine::AudioDevice& audio, Uint8 windowEvent) {
  if (windowEvent == SDL_WINDOWEVENT_FOCUS_LOST || windowEvent == SDL_WINDOWEVENT_MINIMIZED) audio.setHeld(true);
  if (windowEvent == SDL_WINDOWEVENT_FOCUS_GAINED || windowEvent == SDL_WINDOWEVENT_RESTORED) audio.setHeld(false);
}

// Saves what is in the back buffer now (call before presenting).
void saveBackBuffer(SDL_Renderer* renderer, const std::string& path) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  // The deleter frees the surface on the throwing paths below as well.
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> shot(
      SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
  if (!shot) throw std::runtime_error(path + ": " + SDL_GetError());
  // With no rectangle given, SDL reads the area of the current viewport, so one left over from
  // drawing would crop the picture.
  SDL_RenderSetViewport(renderer, nullptr);
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) != 0)
    throw std::runtime_error(path + ": cannot read the window: " + SDL_GetError());
  if (IMG_SavePNG(shot.get(), path.c_str()) != 0) throw std::runtime_error(path + ": cannot write PNG: " + IMG_GetError());
}

}  // namespace

int runWindow(engine::Stage& stage, engine::SceneRenderer& sceneRenderer, const WindowSettings& settings) {
  engine::Scene& scene = stage.scene();
  SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // mouse clicks must not come back as touches
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "tugshot: cannot open a window (%s). No display? Run with --headless.\n", SDL_GetError());
    return kExitNoDisplay;
  }
  SdlSession sdl;
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  // An empty SDL_VIDEODRIVER counts as not asked for. Someone who names "dummy" or "offscreen"
  // there gets past this check and runs without a visible window.
  if (driver && (!asked || !*asked) &&
      (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
    std::fprintf(stderr, "tugshot: no display to open a window on (SDL video driver \"%s\"). Run with --headless.\n",
                 driver);
    return kExitNoDisplay;
  }
  SDL_StopTextInput();  // SDL starts with text input on; a focused field turns it on

  sdl.window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                settings.width, settings.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!sdl.window) {
    std::fprintf(stderr, "tugshot: cannot open a window (%s). No display? Run with --headless.\n", SDL_GetError());
    return kExitNoDisplay;
  }
  // A sixth of the default 540 x 960, in the same shape.
  SDL_SetWindowMinimumSize(sdl.window, 90, 160);
  sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_ACCELERATED);
  // Without a usable graphics driver, SDL's software renderer still gives a picture.
  if (!sdl.renderer) sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_SOFTWARE);
  if (!sdl.renderer) {
    std::fprintf(stderr, "tugshot: cannot draw in the window: %s\n", SDL_GetError());
    return kExitNoDisplay;
  }

  // Optional, so that it can be built inside the try block and still outlive it: the painter below
  // is handed a reference to it.
  std::optional<engine::FontLibrary> fonts;
  try {
    fonts.emplace(engine::FontLibrary::locate(settings.fontPath), engine::FontLibrary::locateDisplay());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tugshot: %s\n", e.what());
    return kExitNoFont;
  }
  engine::SdlPainter painter(sdl.renderer, *fonts);
  WindowInput input(settings.controls ? *settings.controls : stage.input(), !settings.controls);
  std::optional<WindowDevices> devices;
  // The devices are tied to the stage's scene, which is not necessarily the one shown when a
  // replay is watched.
  if (!settings.shownScene) devices.emplace(scene);

  // Text fields switch the platform's text input and place the candidate window next to them
  // (never while watching a replay: its fields type what was recorded).
  engine::TextInput::shared().setBackend([&](bool on, engine::Rect area) {
    if (!on || settings.controls) {
      SDL_StopTextInput();
      return;
    }
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(sdl.window, &ww, &wh);
    SDL_GetRendererOutputSize(sdl.renderer, &ow, &oh);
    const engine::Rect& out = area;  // the game fills the output
    // The field's area is in output pixels but SDL wants window points, the reverse of the mouse
    // conversion: 540 points over 1080 pixels gives 0.5, so x = 200 becomes 100. An output of size
    // zero falls back to 1.
    const float sx = ow > 0 ? static_cast<float>(ww) / ow : 1, sy = oh > 0 ? static_cast<float>(wh) / oh : 1;
    SDL_Rect r{static_cast<int>(out.x * sx), static_cast<int>(out.y * sy), static_cast<int>(out.w * sx),
               static_cast<int>(out.h * sy)};
    // The rectangle is set before text input starts, so the candidate window has its place from
    // the beginning.
    SDL_SetTextInputRect(&r);
    SDL_StartTextInput();
  });

  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  double elapsed = 0;
  std::uint64_t framesRun = 0;
  // Neither 0 nor 1, so the first frame always sets the renderer's vsync; later frames do so only
  // when the wish changes.
  int vsync = -1;
  bool running = true;
  while (running) {
    const Uint64 frameStart = SDL_GetPerformanceCounter();
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(sdl.window, &ww, &wh);
    SDL_GetRendererOutputSize(sdl.renderer, &ow, &oh);
    // Refreshed before the events are read, so that clicks after a resize are converted with the
    // new size.
    input.setGeometry(ww, wh, ow, oh);

    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (devices && event.type == SDL_WINDOWEVENT) holdSoundInTheBackground(scene.audio(), event.window.event);
      // Quitting does not break off here: the remaining events are still handled and this frame is
      // still run and drawn before the loop ends.
      if (!input.handle(event)) running = false;
    }

    // Measured from frame start to frame start, so it includes drawing, presenting and the pacing
    // wait. It is not capped here: a long stall reaches the frame as one large step.
    const double dt = static_cast<double>(frameStart - last) / frequency;
    last = frameStart;
    elapsed += dt;
    if (settings.runFrame) settings.runFrame(static_cast<float>(dt));
    else stage.runFrame(static_cast<float>(dt));

    painter.clearAll(engine::Color{0, 0, 0, 1});
    painter.setViewport({0, 0, static_cast<float>(ow), static_cast<float>(oh)});
    // Asked for again after the frame has run, because that frame may have put another scene in
    // place.
    if (settings.shownScene) sceneRenderer.render(settings.shownScene(), painter);
    else sceneRenderer.render(stage, painter);
    // The first frame at or past the wanted time is taken, so the picture can be up to a frame
    // late.
    if (!settings.screenshotPath.empty() && elapsed >= settings.screenshotAt) {
      try {
        // Must stay ahead of SDL_RenderPresent, after which the back buffer's contents are no
        // longer defined.
        saveBackBuffer(sdl.renderer, settings.screenshotPath);
        std::printf("tugshot: saved %s\n", settings.screenshotPath.c_str());
      } catch (const std::exception& e) {
        std::fprintf(stderr, "tugshot: %s\n", e.what());
        return kExitScreenshotFailed;
      }
      running = false;
    }
    SDL_RenderPresent(sdl.renderer);
    ++framesRun;
    // Tested after counting, so a limit of 1 runs exactly one frame; seconds stop the loop after
    // the frame that reaches them.
    if ((settings.frames && framesRun >= *settings.frames) || (settings.seconds && elapsed >= *settings.seconds))
      running = false;

    // Pacing: the display's refresh when no rate is asked for, else our own wait.
    const int target = (settings.shownScene ? settings.shownScene() : scene).time().targetFrameRate();
    // Vsync is off when a rate is set, otherwise the display's refresh would add its own wait to
    // ours.
    const int wantVsync = target <= 0 ? 1 : 0;
    if (wantVsync != vsync) {
      SDL_RenderSetVSync(sdl.renderer, wantVsync);
      vsync = wantVsync;
    }
    if (target > 0) {
      const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / frequency;
      const double wait = 1.0 / target - spent;
      // At 60 frames per second a frame has 16.67 ms; with 5 ms spent, 11.67 remain and the cast
      // makes it a delay of 11. A remainder of 1 ms or less is not slept.
      if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
    }
  }
  return 0;
}

}  // namespace app
