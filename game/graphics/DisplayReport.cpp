/*
 * Gathers a text report on the display and its adapters and answers two smaller questions, the DDI
 * version number and the video memory in megabytes. WriteDisplayReport builds one string: the mode
 * lines first, then the DirectDraw memory figures, then, when the Direct3D context exists, the
 * part from WriteD3DReport, and it hands the whole to the report log. WriteD3DReport opens the
 * DirectX diagnostics tree and has AppendDevice write a block for each display device it can open,
 * mixing diagnostics properties with what Direct3D itself says. The display globals are only read
 * here, so the display must be set up before a report says anything useful.
 */
#include "game/graphics/DisplayReport.h"

#include <windows.h>
#include <initguid.h>
#include <dxdiag.h>

#include <cstdarg>
#include <cstddef>
#include <cstring>
#include <vector>

#include "foundation/ReportLog.h"
#include "game/graphics/Display.h"

namespace {

// Negative means no override; 0 and above is what GetDDIVersion returns, without touching COM.
int s_nDDIOverride = -1;

// Diagnostics texts are converted into buffers of this size (longer texts are cut).
constexpr size_t kPropertyTextSize = 100;

// The attribute lets the compiler check the arguments against the format: parameter 2 is the
// format and the variable ones start at 3.
void Append(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Each call formats into one fixed buffer before appending, so long output has to arrive in
// pieces, as AppendCapsDump does field by field.
void Append(std::string& out, const char* format, ...) {
  char text[kLogTextSize];
  va_list args;
  va_start(args, format);
  FormatIntoV(text, sizeof text, format, args);
  va_end(args);
  out += text;
}

// COM for the duration of one report; a thread already in another apartment can use it as well.
class cComScope {
 public:
  // CoInitialize also succeeds with S_FALSE when the thread has COM already, and that call needs
  // its CoUninitialize too. RPC_E_CHANGED_MODE is a failure code, so the destructor leaves the
  // other owner's apartment alone.
  cComScope() : m_hr(CoInitialize(nullptr)) {}
  ~cComScope() {
    if (SUCCEEDED(m_hr)) CoUninitialize();
  }
  bool Usable() const { return SUCCEEDED(m_hr) || m_hr == RPC_E_CHANGED_MODE; }

 private:
  HRESULT m_hr;
};

// Owns one reference and releases it at the end of the scope. Copying adds no reference, so pass
// it by reference or hand on the raw `p`. The address operator does not release an earlier
// pointer, so fill each object only once.
template <class T>
struct cComPtr {
  T* p = nullptr;
  ~cComPtr() {
    if (p) p->Release();
  }
  T** operator&() { return &p; }
  T* operator->() const { return p; }
  explicit operator bool() const { return p != nullptr; }
};

// The DirectX diagnostics provider's root container, or nothing.
bool OpenDiagnostics(cComPtr<IDxDiagProvider>& provider, cComPtr<IDxDiagContainer>& root) {
  // The overloaded address operator yields the address of the inner pointer, which is what the
  // cast passes on.
  if (FAILED(CoCreateInstance(CLSID_DxDiagProvider, nullptr, CLSCTX_INPROC_SERVER, IID_IDxDiagProvider,
                              reinterpret_cast<void**>(&provider))))
    return false;
  DXDIAG_INIT_PARAMS params = {};
  params.dwSize = sizeof params;
  params.dwDxDiagHeaderVersion = DXDIAG_DX9_SDK_VERSION;
  // With TRUE the provider may go online for certificates while it checks driver signatures.
  params.bAllowWHQLChecks = FALSE;
  if (FAILED(provider->Initialize(&params))) return false;
  return SUCCEEDED(provider->GetRootContainer(&root));
}

// A string property converted to the program's code page; false when missing, of another type
// or empty.
bool StringProperty(IDxDiagContainer* container, const wchar_t* name, char (&out)[kPropertyTextSize]) {
  VARIANT value;
  VariantInit(&value);
  bool found = false;
  // The type is tested before the union is read, since a property can hold any VARIANT type.
  if (SUCCEEDED(container->GetProp(name, &value)) && value.vt == VT_BSTR && value.bstrVal && value.bstrVal[0]) {
    char converted[kLogTextSize];
    // The length -1 converts the terminator too. A text that does not fit `converted` makes the
    // call return 0 and counts as missing, while one that fits is then copied into the smaller
    // `out`.
    if (WideCharToMultiByte(CP_ACP, 0, value.bstrVal, -1, converted, sizeof converted, nullptr, nullptr) > 0) {
      CopyInto(out, sizeof out, converted);
      found = out[0] != '\0';
    }
  }
  // Frees the string the property handed over, so it must run on every path and only after the
  // conversion.
  VariantClear(&value);
  return found;
}

// 1 or 0 for a boolean property, -1 when it is missing or of another type.
int BooleanProperty(IDxDiagContainer* container, const wchar_t* name) {
  VARIANT value;
  VariantInit(&value);
  int result = -1;
  // VARIANT_TRUE is -1, the value that means "missing" here, so the flag is mapped to 1 or 0.
  if (SUCCEEDED(container->GetProp(name, &value)) && value.vt == VT_BOOL) result = value.boolVal ? 1 : 0;
  VariantClear(&value);
  return result;
}

// `format` must hold exactly one %s. A missing property leaves the whole line out.
void AppendStringLine(std::string& out, IDxDiagContainer* container, const char* format, const wchar_t* name) {
  char text[kPropertyTextSize];
  if (StringProperty(container, name, text)) Append(out, format, text);
}

void AppendMarkLine(std::string& out, IDxDiagContainer* container, const char* label, const wchar_t* name) {
  const int value = BooleanProperty(container, name);
  if (value >= 0) Append(out, "%s : %s\n", label, value ? "○" : "×");
}

// Every field of the capabilities in declaration order, eight a line.
void AppendCapsDump(std::string& out, const D3DCAPS9& caps) {
  // Byte offsets of the float members. Each other field is printed as eight hex digits, so a float
  // left out of this list would show up as its raw bits.
  static const size_t kFloatFields[] = {
      offsetof(D3DCAPS9, MaxVertexW),       offsetof(D3DCAPS9, GuardBandLeft),
      offsetof(D3DCAPS9, GuardBandTop),     offsetof(D3DCAPS9, GuardBandRight),
      offsetof(D3DCAPS9, GuardBandBottom),  offsetof(D3DCAPS9, ExtentsAdjust),
      offsetof(D3DCAPS9, MaxPointSize),     offsetof(D3DCAPS9, PixelShader1xMaxValue),
      offsetof(D3DCAPS9, MaxNpatchTessellationLevel)};
  static_assert(sizeof(D3DCAPS9) % 4 == 0, "the capabilities are 32-bit fields");
  const unsigned char* base = reinterpret_cast<const unsigned char*>(&caps);
  const size_t count = sizeof(D3DCAPS9) / 4;
  for (size_t i = 0; i < count; ++i) {
    // The separator goes before a field: field 7 follows a space, field 8 starts a new line with a
    // tab, and field 0 follows nothing.
    if (i > 0) out += (i % 8 == 0) ? "\n\t" : " ";
    bool isFloat = false;
    for (size_t offset : kFloatFields) isFloat |= offset == i * 4;
    if (isFloat) {
      float f;
      memcpy(&f, base + i * 4, 4);
      Append(out, "%f", static_cast<double>(f));
    } else {
      uint32_t v;
      memcpy(&v, base + i * 4, 4);
      Append(out, "%08X", v);
    }
  }
  out += "\n";
}

// Only D3D_OK itself gets the circle. Another success code, such as D3DOK_NOAUTOGEN for the
// automatic mipmap usage, falls through to the last mark.
const char* FormatMark(HRESULT hr) {
  if (hr == D3D_OK) return "○ ";
  if (hr == D3DERR_NOTAVAILABLE) return "× ";
  if (hr == D3DERR_INVALIDCALL) return "？ ";
  return "－ ";
}

// Needs both `lpD3D` and `lpDTCon`. The back buffer format serves as the display format and as the
// format asked about, once as a surface and once as a texture for each usage.
void AppendFormatTable(std::string& out) {
  struct Row {
    const char* surface;
    const char* texture;
    DWORD usage;
  };
  static const Row kRows[] = {{"AU-SU", "AU-TE", D3DUSAGE_AUTOGENMIPMAP}, {"DE-SU", "DE-TE", D3DUSAGE_DEPTHSTENCIL},
                              {"DM-SU", "DM-TE", D3DUSAGE_DMAP},          {"DO-SU", "DO-TE", D3DUSAGE_DONOTCLIP},
                              {"DY-SU", "DY-TE", D3DUSAGE_DYNAMIC},       {"NP-SU", "NP-TE", D3DUSAGE_NPATCHES},
                              {"PO-SU", "PO-TE", D3DUSAGE_POINTS},        {"RT-SU", "RT-TE", D3DUSAGE_RTPATCHES},
                              {"RE-SU", "RE-TE", D3DUSAGE_RENDERTARGET},  {"SO-SU", "SO-TE", D3DUSAGE_SOFTWAREPROCESSING},
                              {"WR-SU", "WR-TE", D3DUSAGE_WRITEONLY}};
  const D3DFORMAT display = lpDTCon->BackBufferFormat;
  for (const Row& row : kRows) {
    HRESULT s = lpD3D->CheckDeviceFormat(lpDTCon->nAdapter, lpDTCon->DeviceType, display, row.usage, D3DRTYPE_SURFACE,
                                         display);
    HRESULT t = lpD3D->CheckDeviceFormat(lpDTCon->nAdapter, lpDTCon->DeviceType, display, row.usage, D3DRTYPE_TEXTURE,
                                         display);
    Append(out, "%s%s%s%s\n", row.surface, FormatMark(s), row.texture, FormatMark(t));
  }
}

// `i` is both the diagnostics child index and the Direct3D adapter number, so the two lists are
// taken to run in the same order. `lpDTCon` must exist, which WriteD3DReport checks first.
void AppendDevice(std::string& out, IDxDiagContainer* device, UINT i, int detail) {
  Append(out, "---デバイス%d\n", static_cast<int>(i));
  AppendStringLine(out, device, "Destination : %s\n", L"szChipType");
  AppendStringLine(out, device, "VRAM : %s\n", L"szDisplayMemoryEnglish");
  D3DADAPTER_IDENTIFIER9 id = {};
  if (lpD3D && SUCCEEDED(lpD3D->GetAdapterIdentifier(i, 0, &id))) {
    // The version is four 16-bit words. HighPart 0x0006000E with LowPart 0x000A1B5A prints as
    // 6.14.0010.7002.
    const DWORD high = static_cast<DWORD>(id.DriverVersion.HighPart), low = id.DriverVersion.LowPart;
    Append(out, "Driver : %s %1d.%02d.%04d.%04d\n", id.Driver, HIWORD(high), LOWORD(high), HIWORD(low), LOWORD(low));
  }
  AppendStringLine(out, device, "DDI : %s\n", L"szDDIVersionEnglish");
  D3DCAPS9 caps = {};
  if (lpD3D && SUCCEEDED(lpD3D->GetDeviceCaps(i, lpDTCon->DeviceType, &caps))) {
    Append(out, "TextureMaxSize : (%d,%d)\n", static_cast<int>(caps.MaxTextureWidth),
           static_cast<int>(caps.MaxTextureHeight));
    Append(out, "TextureMaxBlend : (%d,%d)\n", static_cast<int>(caps.MaxTextureBlendStages),
           static_cast<int>(caps.MaxSimultaneousTextures));
    if (detail) AppendCapsDump(out, caps);
    // These names appear only when their bit is set; when the capabilities cannot be read, the
    // block is missing altogether.
    if (caps.Caps3 & D3DCAPS3_ALPHA_FULLSCREEN_FLIP_OR_DISCARD) out += "D3DCAPS3_ALPHA_FULLSCREEN_FLIP_OR_DISCARD\n";
    if (caps.TextureCaps & D3DPTEXTURECAPS_POW2) out += "D3DPTEXTURECAPS_POW2\n";
    if (caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY) out += "D3DPTEXTURECAPS_SQUAREONLY\n";
    if (caps.Caps2 & D3DCAPS2_DYNAMICTEXTURES) out += "D3DCAPS2_DYNAMICTEXTURES\n";
  }
  if (detail && lpD3D) AppendFormatTable(out);
  AppendMarkLine(out, device, "DirectDraw", L"bDDAccelerationEnabled");
  AppendMarkLine(out, device, "Direct3D", L"b3DAccelerationEnabled");
  AppendMarkLine(out, device, "AGP", L"bAGPEnabled");
}

}  // namespace

// Passing a negative number brings the real query back.
void SetDDIVersionOverride(int version) { s_nDDIOverride = version; }

// Returns 0 when COM cannot be used and 99999 when the version cannot be found out, so an unknown
// version compares as higher than an ordinary one.
int GetDDIVersion() {
  if (s_nDDIOverride >= 0) return s_nDDIOverride;
  // Declared before the COM pointers so that it is destroyed after them: they must be released
  // before CoUninitialize runs.
  cComScope com;
  if (!com.Usable()) return 0;
  cComPtr<IDxDiagProvider> provider;
  cComPtr<IDxDiagContainer> root;
  if (!OpenDiagnostics(provider, root)) return 99999;
  cComPtr<IDxDiagContainer> devices;
  DWORD count = 0;
  if (FAILED(root->GetChildContainer(L"DxDiag_DisplayDevices", &devices)) ||
      FAILED(devices->GetNumberOfChildContainers(&count)) || count == 0)
    return 99999;
  WCHAR name[256];
  cComPtr<IDxDiagContainer> first;
  // Children are fetched by name, so the name for the index is looked up first. Only the first
  // display device counts.
  if (FAILED(devices->EnumChildContainerNames(0, name, 256)) || FAILED(devices->GetChildContainer(name, &first)))
    return 99999;
  char text[kPropertyTextSize];
  if (!StringProperty(first.p, L"szDDIVersionEnglish", text)) return 99999;
  int version = 0;
  // Reads the leading digits only: "12" gives 12, "9Ex" gives 9, and a text that starts with no
  // digit gives 0, which becomes 99999. The limit stops a long run of digits from overflowing the
  // int.
  for (const char* c = text; *c >= '0' && *c <= '9' && version < 99999; ++c) version = version * 10 + (*c - '0');
  return version == 0 ? 99999 : version;
}

// Returns 0 only when there is no Direct3D context or no COM. A failure further on still returns
// 1, and `out` keeps whatever was appended until then.
int WriteD3DReport(std::string& out, int detail) {
  if (!lpDTCon) return 0;
  cComScope com;
  if (!com.Usable()) return 0;
  cComPtr<IDxDiagProvider> provider;
  cComPtr<IDxDiagContainer> root;
  if (!OpenDiagnostics(provider, root)) return 1;
  cComPtr<IDxDiagContainer> system;
  if (SUCCEEDED(root->GetChildContainer(L"DxDiag_SystemInfo", &system))) {
    AppendStringLine(out, system.p, "%s\n", L"szDirectXVersionLongEnglish");
    if (lpDevice) Append(out, "TextureMem : %dMB\n", static_cast<int>(lpDevice->GetAvailableTextureMem() / 1048576));
  }
  cComPtr<IDxDiagContainer> devices;
  DWORD count = 0;
  if (FAILED(root->GetChildContainer(L"DxDiag_DisplayDevices", &devices)) ||
      FAILED(devices->GetNumberOfChildContainers(&count)))
    return 1;
  for (DWORD i = 0; i < count; ++i) {
    WCHAR name[256];
    // Declared inside the loop so that each round starts empty and releases its container. A
    // device that cannot be opened is skipped, yet `i` moves on and stays in step with the adapter
    // number.
    cComPtr<IDxDiagContainer> device;
    if (FAILED(devices->EnumChildContainerNames(i, name, 256)) || FAILED(devices->GetChildContainer(name, &device)))
      continue;
    AppendDevice(out, device.p, i, detail);
  }
  return 1;
}

// Either pointer may be null. Both figures are 0 without DirectDraw or when the query fails, and
// fractions are dropped: 134217727 bytes count as 127.
void GetVideoMemoryMB(int* freeMB, int* totalMB) {
  DWORD total = 0, available = 0;
  if (lpDD) {
    DDSCAPS2 caps = {};
    caps.dwCaps = DDSCAPS_VIDEOMEMORY;
    if (FAILED(lpDD->GetAvailableVidMem(&caps, &total, &available))) total = available = 0;
  }
  if (freeMB) *freeMB = static_cast<int>(available / 1048576);
  if (totalMB) *totalMB = static_cast<int>(total / 1048576);
}

// Returns 0 without collecting anything when the log has no path.
int WriteDisplayReport(int detail) {
  if (ReportLogPath()[0] == '\0') return 0;
  std::string out;
  Append(out, "Mode : %s\n", g_DDDisplay.bWindowed ? "Window" : "Fullscreen");
  Append(out, "Bpp : %d\n", g_DDDisplay.nBpp);
  if (lpDDCon && lpDD) {
    DDSCAPS2 caps = {};
    caps.dwCaps = DDSCAPS_VIDEOMEMORY;
    DWORD total = 0, available = 0;
    lpDD->GetAvailableVidMem(&caps, &total, &available);
    Append(out, "VRAM Total : %.3fMB\n", total / 1048576.0);
    Append(out, "VRAM Free : %.3fMB\n", available / 1048576.0);
    DWORD rate = 0;
    lpDD->GetMonitorFrequency(&rate);
    Append(out, "RR : %u\n", static_cast<unsigned>(rate));
  }
  // The result is ignored on purpose of the flow: even a partial Direct3D part goes to the log
  // with the lines above.
  if (lpDTCon) WriteD3DReport(out, detail);
  // Every piece ends with its own line end; the log adds one of its own.
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return ReportLogText(out.c_str());
}
