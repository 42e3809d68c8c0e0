// Where graphic number n stands on each sheet of the system bitmap table; the generator draws
// there and the tests read there.
#pragma once

namespace sample {

constexpr int kBlockSheetWidth = 256, kBlockSheetHeight = 480;
constexpr int kCharaSheetWidth = 640, kCharaSheetHeight = 480, kCharaSheets = 8;
constexpr int kShotSheetWidth = 128, kShotSheetHeight = 480;
constexpr int kItemSheetWidth = 512, kItemSheetHeight = 480;
constexpr int kItemMiniWidth = 256, kItemMiniHeight = 240;
constexpr int kMarkSheetWidth = 480, kMarkSheetHeight = 480;

// Block chip n: 15 chips a column.
constexpr int BlockChipX(int n) { return n / 15 * 32; }
constexpr int BlockChipY(int n) { return n % 15 * 32; }
// Character graphic n: sheet n / 15, row n % 15, pattern b at x 32 b.
constexpr int CharaSheet(int n) { return n / 15; }
constexpr int CharaRowY(int n) { return n % 15 * 32; }
constexpr int CharaPatternX(int b) { return 32 * b; }
// Shot n, pattern p: the 16-pixel cell ((n / 30) 2 + p, n % 30).
constexpr int ShotCellX(int n, int p) { return (n / 30 * 2 + p) * 16; }
constexpr int ShotCellY(int n) { return n % 30 * 16; }
// Item n, pattern p: two 32-pixel patterns side by side, 15 items a column.
constexpr int ItemCellX(int n, int p) { return n / 15 * 64 + 32 * p; }
constexpr int ItemCellY(int n) { return n % 15 * 32; }
// Small item icon n, pattern p: 16-pixel cells in the same arrangement.
constexpr int ItemMiniX(int n, int p) { return n / 15 * 32 + 16 * p; }
constexpr int ItemMiniY(int n) { return n % 15 * 16; }
// Mark m: 15 marks a column.
constexpr int MarkCellX(int m) { return m / 15 * 32; }
constexpr int MarkCellY(int m) { return m % 15 * 32; }

}  // namespace sample
