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

  // The smallest rectangle holding every pixel within `tolerance` of `color`, or null.
  boundsOf(color, tolerance = 8) {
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
    });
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

  // Compares `other` placed with its top-left corner at (x, y) of this picture. Returns
  // the largest difference of any channel and the first pixel where it occurs.
  compare(other, x = 0, y = 0) {
    let max = 0;
    let where = null;
    for (let oy = 0; oy < other.height; oy++) {
      for (let ox = 0; ox < other.width; ox++) {
        const a = this.pixel(x + ox, y + oy);
        const b = other.pixel(ox, oy);
        const d = colorDistance(a, b);
        if (d > max) {
          max = d;
          where = { x: x + ox, y: y + oy, shown: a, expected: b };
        }
      }
    }
    return { max, where };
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

// Decodes a JPEG the way libjpeg-turbo does (Python's PIL, with fancy chroma upsampling,
// as Ruffle's decoder does too), so a shown slide can be compared within one level.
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
