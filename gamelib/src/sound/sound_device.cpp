// Opening and closing the sound device, with the capability log.
#include "sound/sound_device.h"

#include <vector>

#include "core/log.h"
#include "platform/services.h"

namespace gamelib {
namespace {

constinit SoundDevice g_device;

// The format of the buffer that keeps the output stream running on silence.
constexpr platform::PcmFormat kSilentFormat{2, 44100, 16};
constexpr uint32_t kSilentBytes = 400;

void ReleaseDevice() {
  SoundDevice& d = Sound();
  if (d.primary) AudioDevice().ReleasePrimary();
  d.primary = false;
  AudioDevice().Close();
  d.open = false;
}

platform::PcmFormat PrimaryFormatFor(const platform::AudioCaps& caps) {
  platform::PcmFormat format;
  format.channels = (caps.flags & platform::kCapPrimaryStereo) ? 2 : 1;
  format.sampleRate = caps.maxSecondaryRate >= 44100 ? 44100 : caps.maxSecondaryRate;
  format.bitsPerSample = (caps.flags & platform::kCapPrimary16Bit) ? 16 : 8;
  return format;
}

void StartSilentBuffer() {
  platform::Audio& audio = AudioDevice();
  SoundDevice& d = Sound();
  d.silentBuffer = audio.CreateBuffer(kSilentFormat, kSilentBytes,
                                      platform::kBufferGlobalFocus | platform::kBufferStatic);
  if (d.silentBuffer < 0) {
    LogText("無音バッファの作成に失敗しました");
    return;
  }
  void *part1 = nullptr, *part2 = nullptr;
  uint32_t bytes1 = 0, bytes2 = 0;
  if (!audio.Lock(d.silentBuffer, 0, kSilentBytes, &part1, &bytes1, &part2, &bytes2)) {
    LogText("無音バッファのロックに失敗しました");
    audio.Release(d.silentBuffer);
    d.silentBuffer = -1;
    return;
  }
  std::fill_n(static_cast<uint8_t*>(part1), bytes1, 0);
  if (part2) std::fill_n(static_cast<uint8_t*>(part2), bytes2, 0);
  audio.Unlock(d.silentBuffer, part1, bytes1, part2, bytes2);
  audio.Play(d.silentBuffer, true);
}

const char* Ok(uint32_t flags, uint32_t bit) { return (flags & bit) ? "OK" : "NO"; }

void LogCapabilities() {
  platform::Audio& audio = AudioDevice();
  platform::AudioCaps caps;
  audio.Caps(&caps);
  LogIndent();
  LogText("DirectSound デバイスを列挙します\n");
  LogIndent();
  std::vector<platform::AudioDeviceName> names;
  if (!audio.EnumerateDevices(&names)) {
    LogText("DirectSound デバイスの列挙用関数のポインタ取得に失敗しました\n");
    LogUnindent();
    LogUnindent();
    return;
  }
  for (const platform::AudioDeviceName& name : names) {
    LogFormat("モジュール名:%15s  ドライバ記述:%s ", name.module.c_str(), name.description.c_str());
  }
  LogUnindent();
  LogFormat("最大サンプリングレート:%.2fKHz 最小サンプリングレート:%.2fKHz ", caps.maxSecondaryRate / 1000.0,
            caps.minSecondaryRate / 1000.0);
  LogFormat("総サウンドメモリ領域:%.2fKB 空きサウンドメモリ領域:%.2fKB \n", caps.totalHardwareBytes / 1024.0,
            caps.freeHardwareBytes / 1024.0);
  LogText("利用可能サンプリング精度\n");
  LogFormat(" プライマリ １６bit = %s  ８bit = %s ", Ok(caps.flags, platform::kCapPrimary16Bit),
            Ok(caps.flags, platform::kCapPrimary8Bit));
  LogFormat(" セカンダリ １６bit = %s  ８bit = %s \n", Ok(caps.flags, platform::kCapSecondary16Bit),
            Ok(caps.flags, platform::kCapSecondary8Bit));
  LogText("利用可能チャンネル\n");
  LogFormat(" プライマリ MONO = %s  STEREO = %s ", Ok(caps.flags, platform::kCapPrimaryMono),
            Ok(caps.flags, platform::kCapPrimaryStereo));
  LogFormat(" セカンダリ MONO = %s  STEREO = %s \n", Ok(caps.flags, platform::kCapSecondaryMono),
            Ok(caps.flags, platform::kCapSecondaryStereo));
  LogUnindent();
}

}  // namespace

SoundDevice& Sound() { return g_device; }

platform::Audio& AudioDevice() { return platform::Service<platform::Audio>(); }

int InitSoundDevice() {
  SoundDevice& d = Sound();
  if (d.open) return -1;
  LogText("DirectSound の初期化を行います\n");
  LogText("DirectSound インターフェースの取得を行います....  ");
  if (!platform::Installed<platform::Audio>() || !AudioDevice().Open()) {
    return LogFailure("DirectSoundインターフェースの作成に失敗しました\n");
  }
  d.open = true;
  LogText("成功\n");
  LogText("引き続きインターフェースの初期化処理...  ");
  if (!AudioDevice().InitializeDefaultDevice()) {
    LogText("初期化に失敗しました\n");
    ReleaseDevice();
    return -1;
  }
  LogText("成功\n");
  if (!AudioDevice().SetPriorityLevel()) {
    LogText("DirectSoundの協調レベルの設定に失敗しました\n");
    ReleaseDevice();
    return -1;
  }
  if (!AudioDevice().CreatePrimary()) {
    LogText("DirectSoundのプライマリサウンドバッファの作成に失敗しました\n");
    ReleaseDevice();
    return -1;
  }
  d.primary = true;
  platform::AudioCaps caps;
  AudioDevice().Caps(&caps);
  if (!AudioDevice().SetPrimaryFormat(PrimaryFormatFor(caps))) {
    LogText("DirectSoundのプライマリサウンドバッファのフォーマット設定に失敗しました\n");
  }
  StartSilentBuffer();
  d.oggSampleBytes = 2;
  LogCapabilities();
  LogText("DirectSound の初期化は正常に終了しました\n");
  DeleteAllSoundHandles();
  return 0;
}

int TermSoundDevice() {
  SoundDevice& d = Sound();
  if (!d.open) return -1;
  DeleteAllSoundHandles();
  platform::Audio& audio = AudioDevice();
  if (d.silentBuffer >= 0) {
    audio.Stop(d.silentBuffer);
    audio.Release(d.silentBuffer);
  }
  d.silentBuffer = -1;
  ReleaseDevice();
  LogText("DirectSound の終了処理は正常に終了しました\n");
  return 0;
}

void ResetSound() {
  TermSoundDevice();
  g_device = SoundDevice{};
}

void SoundEndStep() {}

}  // namespace gamelib
