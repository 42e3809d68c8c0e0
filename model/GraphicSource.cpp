#include "model/GraphicSource.h"

const char* const GraphicSourceNames[] = {"ブロック", "キャラ", "アイテム", "ショット", "専用bmp", ""};
