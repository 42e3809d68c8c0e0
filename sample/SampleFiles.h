// The generator's writers, one per kind of file. Each writes into the current folder (the
// project folder) and ends the generator with a message on any failure.
#pragma once

#include <string>

namespace sample {

// default\: the first-run source of the project's data, written through the record classes.
void WriteDefaultData();
// System.ini for the programs under Wine: a window, 32 bits, Direct3D, no vertical sync.
void WriteSystemIni();
// bmp\plt\Palette.bmp and Palette2.bmp; bmp\hbt\hbt00.dat - hbt23.dat.
void WritePaletteFiles();
// The sheets of the system bitmap table: blocks, characters, shots, items, marks.
void WriteSheetBitmaps();
// The screens' bitmaps: windows, title, status bar, menu pictures, accessories, symbols, the
// debug sheet and the world map's chips and events.
void WriteScreenBitmaps();
// bmp\Word.bmp, its words and digits drawn through GDI in a Japanese face.
void WriteWordBitmap();
// The bitmaps the data names: backgrounds, effects, the sword, the boss, the picture.
void WriteMediaBitmaps();
// e_bmp\ToolBar_*.bmp: the editor's toolbar strips.
void WriteToolbarBitmaps();
// wave\: the system sounds, the database's sounds and free.wav.
void WriteSounds();
// bgm\Title.mid and Free.mid; the sources of bgm\Stage.ogg and Free.ogg as WAV files in
// `workFolder` (the build encodes them).
void WriteMusic(const std::string& workFolder);

}  // namespace sample
