/*
 * Recolours 256-colour bitmap files onto Palette2 while keeping their headers and size.
 * ConvertBitmapPalette drives the work: it reads the file whole, has CheckConvertHeaders prove
 * that the rows lie inside it, and builds a 256-entry map by passing the nearest Palette2 entry of
 * each input colour through ConvertPixel. The rows then go through that map and WriteReplacing
 * puts the result in place. Both palettes and g_EditConfig are read as globals, so they must be
 * loaded before a call.
 */
#include "editor/app/BitmapConvert.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "editor/framework/DibBitmap.h"
#include "editor/framework/EditorBitmaps.h"
#include "editor/framework/FolderFiles.h"
#include "editor/model/EditConfig.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Paths.h"
#include "foundation/ReportLog.h"
#include "foundation/WholeFile.h"

namespace {

constexpr size_t kHeaderBytes = 14 + 40;
constexpr size_t kTableBytes = 256 * 4;

// The top byte is widened to unsigned before its shift, since 0x80 << 24 does not fit an int.
uint32_t U32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
int32_t I32(const uint8_t* p) { return static_cast<int32_t>(U32(p)); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Writes beside the target and replaces it only when everything was written; a read-only
// target is never replaced.
bool WriteReplacing(const char* path, const std::vector<uint8_t>& bytes) {
  const DWORD attributes = GetFileAttributesA(path);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
    return false;
  const std::string temp = std::string(path) + ".tmp";
  if (temp.size() >= MAX_PATH) return false;
  FILE* f = fopen(temp.c_str(), "wb");
  if (!f) return false;
  bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Closes even after a short write. fclose flushes the last buffered bytes, so its failure counts
  // as a failed write, and the file must be closed before it can be moved.
  ok = fclose(f) == 0 && ok;
  ok = ok && MoveFileExA(temp.c_str(), path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (!ok) DeleteFileA(temp.c_str());
  return ok;
}

}  // namespace

cConvertRules ConfiguredConvertRules() {
  cConvertRules rules;
  rules.bTransparent = g_EditConfig.m_bConvUseTransparent;
  rules.nTransparent = g_EditConfig.m_nConvTransparentIndex;
  rules.bReplaceLine = g_EditConfig.m_bConvReplaceLine;
  rules.nLineIn = g_EditConfig.m_nConvLineIn;
  rules.nLineOut = g_EditConfig.m_nConvLineOut;
  return rules;
}

// The order matters: both rules look at the input number and win over the nearest colour, the
// transparent rule first. With the default rules pixel 0 gives 0, while pixel 7 with nearest entry
// 0 gives 52, so a plain colour match never yields 0.
int ConvertPixel(int pixel, int nearest, const cConvertRules& rules) {
  if (rules.bTransparent && pixel == rules.nTransparent) return 0;
  if (rules.bReplaceLine && pixel == rules.nLineIn) return rules.nLineOut & 0xff;
  // These ranges take in the entries ComposeConvertPalette overwrites (10 to 15 and 208 to 239),
  // where a match against Palette2 would end up showing a project colour; nearest 12 gives 16.
  if ((nearest >= 1 && nearest <= 15) || (nearest >= 208 && nearest <= 254)) return 16;
  if (nearest == 0) return 52;
  if (nearest == 255) return 31;
  return nearest;
}

void ComposeConvertPalette(RGBQUAD out[256], const RGBQUAD palette2[256], const RGBQUAD project[256]) {
  for (int i = 0; i < 256; ++i) out[i] = palette2[i];
  for (int i = 10; i <= 15; ++i) out[i] = project[i];
  for (int i = 208; i <= 239; ++i) out[i] = project[i];
}

std::string ConvertOutputPath(const std::string& input, const std::string& folder, int toInput) {
  if (toInput) return input;
  std::string name = input;
  PathToFileNameStr(name);
  if (folder.empty()) return name;
  const char* last = LastPathSeparator(folder.c_str());
  const bool endsWithSeparator = last && last[1] == '\0';
  return folder + (endsWithSeparator ? "" : "\\") + name;
}

ConvertCheck CheckConvertHeaders(const uint8_t* file, size_t size, cConvertLayout& layout) {
  if (size < kHeaderBytes) return ConvertCheck::kTruncated;
  const uint8_t* info = file + 14;
  const int32_t width = I32(info + 4), height = I32(info + 8);
  const uint16_t bits = U16(info + 14);
  const uint32_t compression = U32(info + 16);
  // A negative height, which marks a top-down bitmap, is refused here too and reported as not 256
  // colours.
  if (bits != 8 || compression != 0 || width <= 0 || height <= 0) return ConvertCheck::kNot256;
  // Rows are padded to 4 bytes: width 5 gives (40 + 31) / 32 * 4 = 8. The 64-bit arithmetic keeps
  // a huge width and height from wrapping, which would let a short file pass.
  const uint64_t stride = (8ull * static_cast<uint64_t>(width) + 31) / 32 * 4;
  const uint64_t need = kHeaderBytes + kTableBytes + stride * static_cast<uint64_t>(height);
  if (need > size) return ConvertCheck::kTruncated;
  layout.width = width;
  layout.height = height;
  layout.stride = static_cast<size_t>(stride);
  return ConvertCheck::kOk;
}

int ConvertBitmapPalette(const char* output, const char* input) {
  std::vector<uint8_t> file;
  if (!ReadWholeFile(input, file, kMostBmpFileBytes)) {
    ErrorBoxF("%s のロードに失敗！", input);
    return 0;
  }
  cConvertLayout layout;
  switch (CheckConvertHeaders(file.data(), file.size(), layout)) {
    case ConvertCheck::kNot256:
      ErrorBoxF("%s は256色ではありません！", input);
      return 0;
    case ConvertCheck::kTruncated:
      ErrorBoxF("%s のロードに失敗！", input);
      return 0;
    case ConvertCheck::kOk:
      break;
  }
  // The nearest Palette2 entry of every input colour. Both sides read their bytes in the same
  // places (blue where red is expected), so the comparison stays consistent.
  const RGBQUAD* palette2 = g_EditorBitmaps.m_Palette2;
  // LOGPALETTE already holds one entry, so 255 more make the 256.
  std::vector<uint8_t> logical(sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY));
  auto* lp = reinterpret_cast<LOGPALETTE*>(logical.data());
  lp->palVersion = 0x300;
  lp->palNumEntries = 256;
  for (int i = 0; i < 256; ++i)
    lp->palPalEntry[i] = {palette2[i].rgbBlue, palette2[i].rgbGreen, palette2[i].rgbRed, palette2[i].rgbReserved};
  HPALETTE palette = CreatePalette(lp);
  if (!palette) {
    OutOfMemoryClose();
    return 0;
  }
  const uint8_t* table = file.data() + kHeaderBytes;
  const cConvertRules rules = ConfiguredConvertRules();
  uint8_t map[256];
  for (int p = 0; p < 256; ++p) {
    const uint8_t* e = table + p * 4;
    const UINT nearest = GetNearestPaletteIndex(palette, RGB(e[0], e[1], e[2]));
    // A failed lookup counts as entry 0, which ConvertPixel turns into 52 unless a rule claims the
    // pixel number.
    map[p] = static_cast<uint8_t>(ConvertPixel(p, nearest == CLR_INVALID ? 0 : static_cast<int>(nearest), rules));
  }
  DeleteObject(palette);
  for (int i = 208; i < 240; ++i)
    ErrorLog("m_Pal[%d] = (%d,%d,%d)", i, g_GdiPalette[i].rgbRed, g_GdiPalette[i].rgbGreen, g_GdiPalette[i].rgbBlue);

  // The headers as read, the composed colour table, the rows with their padding kept.
  std::vector<uint8_t> out(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(kHeaderBytes));
  RGBQUAD composed[256];
  ComposeConvertPalette(composed, palette2, g_GdiPalette);
  const auto* composedBytes = reinterpret_cast<const uint8_t*>(composed);
  out.insert(out.end(), composedBytes, composedBytes + kTableBytes);
  const size_t rowsAt = kHeaderBytes + kTableBytes;
  const size_t rowBytes = layout.stride * static_cast<size_t>(layout.height);
  // CheckConvertHeaders has shown that these bytes exist; anything after the last row is dropped.
  out.insert(out.end(), file.begin() + static_cast<std::ptrdiff_t>(rowsAt),
             file.begin() + static_cast<std::ptrdiff_t>(rowsAt + rowBytes));
  for (int y = 0; y < layout.height; ++y) {
    uint8_t* row = out.data() + rowsAt + layout.stride * static_cast<size_t>(y);
    // Stops at the width, so the padding bytes stay as read.
    for (int x = 0; x < layout.width; ++x) row[x] = map[row[x]];
  }
  if (!WriteReplacing(output, out)) {
    ErrorBoxF("%s のオープンに失敗！", output);
    return 0;
  }
  return 1;
}
