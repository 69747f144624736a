// Finds where a sound starts in a recording: both are brought to one low
// rate, and the places where a stretch of the recording matches the sound's
// opening (normalised cross-correlation) are its starts. Whatever else plays
// at the same time, and the volume it plays at, change the match little.

export const kWorkRate = 22050;  // low enough to match quickly, high enough to tell sounds apart
const kOpeningSamples = 2048;  // about 93 ms at the work rate

// The samples of a PCM WAV file (8 or 16 bits), channels averaged, in -1..1.
export function readWav(bytes) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  let format = null;
  for (let at = 12; at + 8 <= bytes.length;) {
    const id = bytes.toString('latin1', at, at + 4);
    const size = view.getUint32(at + 4, true);
    const body = at + 8;
    if (id === 'fmt ') {
      format = { channels: view.getUint16(body + 2, true), rate: view.getUint32(body + 4, true),
                 bits: view.getUint16(body + 14, true) };
    } else if (id === 'data' && format) {
      const width = format.bits / 8;
      const end = Math.min(body + size, bytes.length);
      const count = Math.floor((end - body) / (width * format.channels));
      const samples = new Float32Array(count);
      for (let i = 0; i < count; ++i) {
        let sum = 0;
        for (let c = 0; c < format.channels; ++c) {
          const p = body + (i * format.channels + c) * width;
          sum += width === 2 ? view.getInt16(p, true) / 32768 : (bytes[p] - 128) / 128;
        }
        samples[i] = sum / format.channels;
      }
      return { rate: format.rate, samples };
    }
    at = body + size + (size & 1);
  }
  throw new Error('not a PCM WAV file');
}

// Each output sample is the mean of the input samples its span covers.
export function toWorkRate(samples, rate) {
  const step = rate / kWorkRate;
  const out = new Float32Array(Math.floor(samples.length / step));
  for (let i = 0; i < out.length; ++i) {
    const from = Math.floor(i * step);
    const to = Math.max(from + 1, Math.floor((i + 1) * step));
    let sum = 0;
    for (let j = from; j < to; ++j) sum += samples[j];
    out[i] = sum / (to - from);
  }
  return out;
}

// The sound's first kOpeningSamples from where it becomes audible.
export function opening(sound) {
  let start = 0;
  while (start < sound.length && Math.abs(sound[start]) < 0.01) ++start;
  return sound.subarray(start, start + kOpeningSamples);
}

// Positions (at the work rate) where the recording matches the opening with
// a score of at least minScore, the best of each run of matches.
export function findStarts(recording, open, minScore) {
  const n = open.length;
  let openEnergy = 0;
  for (const v of open) openEnergy += v * v;
  let energy = 0;
  for (let i = 0; i < n && i < recording.length; ++i) energy += recording[i] * recording[i];
  const starts = [];
  let best = null;
  for (let i = 0; i + n <= recording.length; ++i) {
    if (i > 0) energy += recording[i + n - 1] ** 2 - recording[i - 1] ** 2;
    let score = 0;
    if (energy > 1e-9) {
      let dot = 0;
      for (let j = 0; j < n; ++j) dot += recording[i + j] * open[j];
      score = dot / Math.sqrt(openEnergy * energy);
    }
    if (score >= minScore && (!best || score > best.score)) best = { at: i, score };
    if (best && i - best.at > n) {
      starts.push(best);
      best = null;
    }
  }
  if (best) starts.push(best);
  return starts;
}
