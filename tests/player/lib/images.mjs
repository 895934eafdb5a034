// RGB pictures for the player tests: screenshots of the stage and decoded JPEG and PNG
// files, with the comparisons the tests make on them.
import fs from "node:fs";
import { execFileSync } from "node:child_process";
import jpeg from "jpeg-js";
import { PNG } from "pngjs";

export class Picture {
  constructor(width, height, rgb) {
    this.width = width;
    this.height = height;
    this.rgb = rgb; // width * height * 3 bytes, rows top to bottom
  }

  static fromRgba(width, height, rgba) {
    const rgb = Buffer.alloc(width * height * 3);
    for (let i = 0, j = 0; i < rgba.length; i += 4, j += 3) {
      rgb[j] = rgba[i];
      rgb[j + 1] = rgba[i + 1];
      rgb[j + 2] = rgba[i + 2];
    }
    return new Picture(width, height, rgb);
  }

  pixel(x, y) {
    if (x < 0 || y < 0 || x >= this.width || y >= this.height) {
      throw new RangeError(`pixel (${x}, ${y}) is outside ${this.width}×${this.height}`);
    }
    const i = (y * this.width + x) * 3;
    return [this.rgb[i], this.rgb[i + 1], this.rgb[i + 2]];
  }

  isUniform(color) {
    for (let i = 0; i < this.rgb.length; i += 3) {
      if (this.rgb[i] !== color[0] || this.rgb[i + 1] !== color[1] || this.rgb[i + 2] !== color[2]) return false;
    }
    return true;
  }

  // Calls fn(x, y, [r, g, b]) for each pixel of the rectangle (clipped to the picture).
  forEach(fn, { x = 0, y = 0, width = this.width, height = this.height } = {}) {
    const x1 = Math.min(this.width, x + width);
    const y1 = Math.min(this.height, y + height);
    for (let py = Math.max(0, y); py < y1; py++) {
      for (let px = Math.max(0, x); px < x1; px++) fn(px, py, this.pixel(px, py));
    }
  }

  // The smallest rectangle holding every pixel of `rect` (default: all) within
  // `tolerance` of `color`, or null.
  boundsOf(color, tolerance = 8, rect = undefined) {
    let left = Infinity;
    let top = Infinity;
    let right = -Infinity;
    let bottom = -Infinity;
    this.forEach((x, y, p) => {
      if (colorDistance(p, color) > tolerance) return;
      left = Math.min(left, x);
      top = Math.min(top, y);
      right = Math.max(right, x);
      bottom = Math.max(bottom, y);
    }, rect);
    if (left === Infinity) return null;
    return { left, top, right, bottom, width: right - left + 1, height: bottom - top + 1 };
  }

  // How many pixels of the rectangle are within `tolerance` of `color`.
  count(color, tolerance = 8, rect = undefined) {
    let n = 0;
    this.forEach((x, y, p) => {
      if (colorDistance(p, color) <= tolerance) n++;
    }, rect);
    return n;
  }

  // Compares `other` placed with its top-left corner at (x, y) of this picture: the
  // largest difference of any channel, the first pixel where it occurs, and the share of
  // channel values that differ by at most one level.
  compare(other, x = 0, y = 0) {
    if (x < 0 || y < 0 || x + other.width > this.width || y + other.height > this.height) {
      throw new RangeError(`a ${other.width}×${other.height} picture at (${x}, ${y}) leaves ${this.width}×${this.height}`);
    }
    let max = 0;
    let where = null;
    let withinOne = 0;
    for (let oy = 0; oy < other.height; oy++) {
      for (let ox = 0; ox < other.width; ox++) {
        const i = ((y + oy) * this.width + x + ox) * 3;
        const j = (oy * other.width + ox) * 3;
        for (let c = 0; c < 3; c++) {
          const d = Math.abs(this.rgb[i + c] - other.rgb[j + c]);
          if (d <= 1) withinOne++;
          if (d > max) {
            max = d;
            where = { x: x + ox, y: y + oy, shown: this.pixel(x + ox, y + oy), expected: other.pixel(ox, oy) };
          }
        }
      }
    }
    return { max, where, withinOne: withinOne / (other.width * other.height * 3) };
  }

  toPng() {
    const png = new PNG({ width: this.width, height: this.height });
    for (let i = 0, j = 0; j < this.rgb.length; i += 4, j += 3) {
      png.data[i] = this.rgb[j];
      png.data[i + 1] = this.rgb[j + 1];
      png.data[i + 2] = this.rgb[j + 2];
      png.data[i + 3] = 255;
    }
    return PNG.sync.write(png);
  }
}

// The largest difference over the three channels.
export function colorDistance(a, b) {
  return Math.max(Math.abs(a[0] - b[0]), Math.abs(a[1] - b[1]), Math.abs(a[2] - b[2]));
}

// Decodes a JPEG with libjpeg-turbo (through Debian's Python PIL). Ruffle decodes with
// its own decoder, whose rounding differs from libjpeg-turbo's by up to 3 levels on a
// few percent of channel values (more where chroma changes sharply); see JPEG_TOLERANCE.
// How closely a JPEG shown by Ruffle matches decodeJpegFile, measured on slide-like
// pictures at quality 75 (4:2:0 and 4:4:4): no channel off by more than 3 levels, and at
// least 99% of the channel values within one level (busy, saturated pictures fall to
// about 97%). A shift, scaling, smoothing or colour-space fault breaks both bounds.
export const JPEG_TOLERANCE = { max: 3, withinOne: 0.99 };

export function decodeJpegFile(file) {
  const script =
    "import sys; from PIL import Image; im = Image.open(sys.argv[1]).convert('RGB'); " +
    "sys.stdout.write('%d %d\\n' % im.size); sys.stdout.flush(); sys.stdout.buffer.write(im.tobytes())";
  const out = execFileSync("/usr/bin/python3", ["-c", script, file], { maxBuffer: 1 << 28 });
  const newline = out.indexOf(10);
  const [width, height] = out.subarray(0, newline).toString().split(" ").map(Number);
  return new Picture(width, height, Buffer.from(out.subarray(newline + 1)));
}

// Decodes a JPEG in JavaScript (jpeg-js); its chroma upsampling differs from libjpeg's.
export function decodeJpegJs(file) {
  const img = jpeg.decode(fs.readFileSync(file), { useTArray: true, formatAsRGBA: true });
  return Picture.fromRgba(img.width, img.height, img.data);
}

export function decodePngFile(file) {
  const png = PNG.sync.read(fs.readFileSync(file));
  return Picture.fromRgba(png.width, png.height, png.data);
}
