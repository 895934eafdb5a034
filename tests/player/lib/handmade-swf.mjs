// Writes tiny SWF files byte by byte, without Lumivane's SWF library, so the harness can
// be proven on movies whose every byte is known. Only what the harness tests need.

function u16(n) {
  return [n & 0xff, (n >> 8) & 0xff];
}

function u32(n) {
  return [n & 0xff, (n >> 8) & 0xff, (n >> 16) & 0xff, (n >>> 24) & 0xff];
}

function cString(text) {
  return [...Buffer.from(text, "utf8"), 0];
}

// The stage rectangle in twips, with the smallest field width that holds every value.
function rect(widthTwips, heightTwips) {
  const values = [0, widthTwips, 0, heightTwips];
  const nbits = Math.max(...values.map((v) => (v === 0 ? 0 : Math.floor(Math.log2(v)) + 2)), 1);
  const bits = [];
  const put = (value, count) => {
    for (let i = count - 1; i >= 0; i--) bits.push((value >> i) & 1);
  };
  put(nbits, 5);
  for (const v of values) put(v, nbits);
  while (bits.length % 8) bits.push(0);
  const out = [];
  for (let i = 0; i < bits.length; i += 8) out.push(bits.slice(i, i + 8).reduce((a, b) => (a << 1) | b, 0));
  return out;
}

export function tag(code, body = []) {
  if (body.length < 63) return [...u16((code << 6) | body.length), ...body];
  return [...u16((code << 6) | 63), ...u32(body.length), ...body];
}

export const setBackgroundColor = (r, g, b) => tag(9, [r, g, b]);
export const showFrame = () => tag(1);
export const end = () => tag(0);

// Action records: push one string, trace it, get a URL, stop.
export const pushString = (text) => {
  const data = [0, ...cString(text)];
  return [0x96, ...u16(data.length), ...data];
};
export const trace = () => [0x26];
export const stop = () => [0x07];
export const getUrl = (url, target) => {
  const data = [...cString(url), ...cString(target)];
  return [0x83, ...u16(data.length), ...data];
};
export const doAction = (...records) => tag(12, [...records.flat(), 0]);

// A whole uncompressed movie from its tags (End is appended); frame count from ShowFrames.
export function movie({ version = 5, width = 200, height = 100, rate = 15, tags = [] }) {
  const body = tags.flat();
  let frames = 0;
  for (const t of tags) if (((t[0] | (t[1] << 8)) >> 6) === 1) frames++;
  const rest = [...rect(width * 20, height * 20), ...u16(Math.round(rate * 256)), ...u16(frames), ...body, ...end()];
  const length = 8 + rest.length;
  return Buffer.from([0x46, 0x57, 0x53, version, ...u32(length), ...rest]);
}
