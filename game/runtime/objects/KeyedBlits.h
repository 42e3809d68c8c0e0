// The colour-keyed blits of a run of effects or pictures, drawn onto one target in their order,
// leaving out each blit that a later one of the run repeats exactly (the same source rectangle
// at the same place and size) where the copy writes a pixel whole or leaves it
// (DDKeyedCopyIsWhole): the later one then writes every pixel the earlier one would, after it, so
// what the run draws is the same. A source with partly transparent pixels (a picture or effect
// file of 32 bits with its own alpha, in Direct3D) is drawn every time: each copy of it blends
// over the one before.
// Thirty characters that each show one picture in the screen's centre, or start an effect where
// they stand every frame, draw each picture and each frame of the effect once.
#pragma once

#include <vector>

struct DDSURFACEDATA;

struct cKeyedBlit {
  DDSURFACEDATA* source = nullptr;
  int x = 0, y = 0, width = 0, height = 0;                // on the target
  int sourceX = 0, sourceY = 0, sourceW = 0, sourceH = 0;  // stretched to width x height when `stretch`
  bool stretch = false;

  bool operator==(const cKeyedBlit& o) const {
    return source == o.source && x == o.x && y == o.y && width == o.width && height == o.height &&
           sourceX == o.sourceX && sourceY == o.sourceY && sourceW == o.sourceW && sourceH == o.sourceH &&
           stretch == o.stretch;
  }
};

// One blit.
void DrawKeyedBlit(DDSURFACEDATA* target, const cKeyedBlit& blit);
// The run `blits` in order, without the ones a later one repeats. `blits` is reordered.
void DrawKeyedBlits(DDSURFACEDATA* target, std::vector<cKeyedBlit>& blits);
