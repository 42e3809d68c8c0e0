// The front-end scenes run frame by frame as the frame driver runs them, on the runtime's bench
// (a window that is never shown, the real display, scripted keys, recorded requests): the
// pictures the scenes load, the fonts, a fresh frame driver and play state, every scene
// registered, and keys pressed for one frame at a time.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "PlayBench.h"
#include "foundation/DialogSeam.h"
#include "game/app/FrameDriver.h"
#include "game/app/GameObjects.h"
#include "game/app/GameScenes.h"
#include "game/app/MainWindow.h"
#include "game/graphics/BitmapWriter.h"
#include "game/graphics/DrawRecording.h"
#include "game/model/SaveNotice.h"

namespace test {

// A fresh frame driver (the title current) at 60 frames a second fading at `fadeSpeed`, every
// scene registered (the frame driver's view the play's environment), and the bench's frame
// running the current scene as the frame driver runs it. g_FrameDriver.DeleteScenes() ends it.
inline void RunGameScenes(bench::cPlayBench& bench, int fadeSpeed) {
  g_FrameDriver = cFrameDriver{};
  g_FrameDriver.m_nFrameRate = 60;
  g_FrameDriver.m_nFadeSpeed = fadeSpeed;
  RegisterGameScenes();
  bench.SetFrame([] {
    g_FrameDriver.SwitchScene(g_FrameDriver.m_nCurrentScene);
    if (cScene* scene = g_FrameDriver.SceneOf(g_FrameDriver.m_nCurrentScene)) scene->Run();
  });
}

}  // namespace test

class FrontEndBenchTest : public ::testing::Test {
 protected:
  static constexpr int kDecideKey = 'Z';
  static constexpr int kCancelKey = 'X';

  void SetUp() override {
    ASSERT_TRUE(m_Bench.Open()) << m_Bench.Failure();
    CreateDirectoryA("bmp", nullptr);
    ASSERT_TRUE(test::WriteBmp24("bmp\\Title.bmp", 640, 480, std::vector<uint32_t>(640 * 480, 0x204080)));
    ASSERT_TRUE(test::WriteBmp24("bmp\\GameMode.bmp", 160, 32 * 7, std::vector<uint32_t>(160 * 32 * 7, 0xC0C000)));
    ASSERT_TRUE(test::WriteBmp24("bmp\\Accessory.bmp", 128, 32, std::vector<uint32_t>(128 * 32, 0xFF0000)));
    ASSERT_TRUE(test::WriteBmp24("bmp\\Window.bmp", 64, 64, std::vector<uint32_t>(64 * 64, 0x000080)));
    ASSERT_EQ(1, CreateFonts(g_Fonts, g_FontDefs, kGameFonts));
    g_PlayState = cSaveData();
    test::RunGameScenes(m_Bench, 90);  // two frames a fade
  }
  void TearDown() override {
    g_FrameDriver.DeleteScenes();
    for (cFont& font : g_Fonts) font.Release();
    SetFileDialogAnswerer(nullptr);
    SetMainWindowHooks({});
  }

  // One frame with these keys held.
  void Frame(std::initializer_list<int> keys = {}) {
    m_Bench.Keys().Add(bench::cKeyStep::Keys(keys));
    m_Bench.Step(1);
  }
  // A key pressed for a frame and let go for a frame.
  void Press(int key) {
    Frame({key});
    Frame();
  }
  // Frames until the frame driver's current scene is `id`.
  bool RunUntilScene(int id, int frames = 10) {
    for (int i = 0; i < frames && g_FrameDriver.m_nCurrentScene != id; ++i) Frame();
    return g_FrameDriver.m_nCurrentScene == id;
  }
  int Row() const { return g_MenuCursor.Top()->m_nRow; }
  // The line of a failed save at the screen's bottom in a frame with `keys`; empty for none.
  std::string SaveNoticeAfter(std::initializer_list<int> keys) {
    cDrawRecording recording;
    Frame(keys);
    const std::vector<cDrawCall> texts = recording.TextsAt(kSaveNoticeY);
    return texts.empty() ? std::string() : texts[0].text;
  }
  // The sounds asked for so far, in order.
  std::vector<WPARAM> Sounds() {
    std::vector<WPARAM> sounds;
    for (const bench::cRecordedRequest& r : m_Bench.Requests().Requests())
      if (r.request == kRequestSound) sounds.push_back(r.wParam);
    return sounds;
  }

  bench::cFixtureProject m_Project;
  bench::cPlayBench m_Bench{m_Project, bench::BenchDisplay::Direct3D};
};
