// Message boxes: Japanese texts, the error caption "エラー"; over the game's full-screen display
// they go through the graphics library's dialog mode.
#pragma once

#include <windows.h>

int MesBox(const char* text, const char* caption, UINT type);
// How many boxes MesBox and MesBoxOwner have shown (or handed to a test's answerer) since the
// program started: a step that must not end without a word tells by it whether it said one.
int BoxesShown();
// Called on the thread that shows a box, just before MesBox or MesBoxOwner shows it (or hands it
// to a test's answerer); null for none. The game's start drops the keys typed ahead of its boxes.
void SetBeforeBoxHook(void (*hook)());
// A box owned by `owner` (the editor's windows pass theirs).
int MesBoxOwner(HWND owner, const char* text, const char* caption, UINT type);
// "エラー" box owned by `owner`, the text formatted into 1024 bytes (cut when longer).
int ErrorBoxOwnerF(HWND owner, const char* format, ...) __attribute__((format(printf, 2, 3)));
int ErrorBox(const char* text);
int ErrorBoxF(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Shown only while the error-check log is switched on (never in the shipped programs).
int DebugErrorBoxF(const char* format, ...) __attribute__((format(printf, 1, 2)));
// "メモリが不足しています！", then WM_CLOSE to the main window.
void OutOfMemoryClose();
// A window the system could not create: a debug box, a beep, then WM_CLOSE to the main window.
void NoResourceClose();

// Installed by the graphics library: while it reports a full-screen display, boxes are shown
// through its dialog mode instead of a plain MessageBox.
struct FullScreenBoxHooks {
  int (*isFullScreen)() = nullptr;
  int (*showBox)(const char* text, const char* caption, UINT type) = nullptr;
};
void SetFullScreenBoxHooks(const FullScreenBoxHooks& hooks);
