// The surfaces of the picture files the picture command has shown in this play: kept for the
// next show of the same file (a picture shown every frame costs no load) within a budget in
// bytes, the ones used longest ago let go first, as the music player keeps its last tunes. The
// surfaces are g_PictureSurfaces, their definitions g_PictureInfo, both in the order of their
// last use; the stage's set-up lets them all go (cStageScene::ReleasePictures).
#pragma once

#include <cstddef>
#include <list>

class cPictureObject;
struct DDSURFACEDATA;
struct DDSURFACEDEF;

// The bytes of picture surfaces kept (counted at four bytes a pixel): 64 MiB, some fifty
// pictures of the screen's size. The surfaces the shown pictures draw are kept whatever they
// take.
constexpr size_t kKeptPictureBytes = 64u << 20;

// The surface of a picture file in the given memory kind: the kept one, else loaded now and
// kept, letting go of the kept surfaces that no picture of `shown` draws, the one used longest
// ago first, while they take more than `budget`. Null when the file cannot be loaded: one
// report-log line says so, and the file is not tried again until the stage's next set-up.
DDSURFACEDATA* TakePictureSurface(const DDSURFACEDEF& def, const std::list<cPictureObject>& shown,
                                  size_t budget = kKeptPictureBytes);
// Lets go of the kept surfaces that no picture of `shown` draws and that are not `taken` (the
// one just loaded), the one used longest ago first, until they take at most `budget` bytes (or
// only those are left).
void KeepPicturesWithin(size_t budget, const std::list<cPictureObject>& shown, const DDSURFACEDATA* taken = nullptr);
// What one kept surface counts against the budget.
size_t PictureSurfaceBytes(const DDSURFACEDATA& surface);
