// The cosines a play asks for again and again: characters of a kind that circle in step ask for
// the same angles every sub-step, and the runtime's cosine is slow. A cosine is kept by the bits
// of its angle and by the x87 control word it was taken under (the runtime's cosine works in the
// x87 unit, whose precision and rounding the word sets), so a kept cosine is exactly the one
// std::cos would give again. The play's objects take theirs from the play's memo (StagePlay.h).
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

class cCosineMemo {
 public:
  double Cos(double angle) {
    uint64_t bits = 0;
    std::memcpy(&bits, &angle, sizeof bits);
    const uint16_t word = X87ControlWord();
    cEntry& entry = m_Entries[(bits * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits)];
    if (entry.m_bKept && entry.m_nBits == bits && entry.m_nWord == word) return entry.m_dCos;
    entry.m_nBits = bits;
    entry.m_nWord = word;
    entry.m_bKept = 1;
    entry.m_dCos = std::cos(angle);
    return entry.m_dCos;
  }

  static uint16_t X87ControlWord() {
    uint16_t word = 0;
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    __asm__ __volatile__("fnstcw %0" : "=m"(word));
#endif
    return word;
  }

 private:
  static constexpr int kSlotBits = 8;
  struct cEntry {
    uint64_t m_nBits = 0;
    uint16_t m_nWord = 0;
    uint16_t m_bKept = 0;
    double m_dCos = 0;
  };
  cEntry m_Entries[1u << kSlotBits];
};
