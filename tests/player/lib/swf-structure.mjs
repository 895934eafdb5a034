// Reads movies with readers that share nothing with Lumivane's SWF writer: npm's
// swf-parser (typed records of every tag) and a strict walk of the tag headers here.
//
//   const swf = readSwf(file);     // throws with the reason when the file is malformed
//   swf.header.frameCount, swf.frames.length, swf.codes, swf.placements(), ...
import fs from "node:fs";
import { parseSwf } from "swf-parser";
import { TagType } from "swf-types";

export { TagType };

// SWF tag codes by name, for the raw walk.
export const TagCode = {
  End: 0,
  ShowFrame: 1,
  DefineShape: 2,
  PlaceObject: 4,
  RemoveObject: 5,
  DefineBits: 6,
  DefineButton: 7,
  JPEGTables: 8,
  SetBackgroundColor: 9,
  DoAction: 12,
  DefineSound: 14,
  SoundStreamHead: 18,
  SoundStreamBlock: 19,
  DefineBitsLossless: 20,
  DefineBitsJPEG2: 21,
  DefineShape2: 22,
  PlaceObject2: 26,
  RemoveObject2: 28,
  DefineShape3: 32,
  DefineButton2: 34,
  DefineBitsJPEG3: 35,
  DefineBitsLossless2: 36,
  DefineSprite: 39,
  FrameLabel: 43,
  SoundStreamHead2: 45,
  DefineFont2: 48,
};

// Walks the tag headers of an uncompressed movie's tag area (or a sprite's), checking
// that every tag fits and that the area ends with exactly one End tag at its last byte.
export function walkTags(bytes, start, end) {
  const tags = [];
  let at = start;
  for (;;) {
    if (at + 2 > end) throw new Error(`tag header at byte ${at} runs past the end (${end})`);
    const codeAndLength = bytes.readUInt16LE(at);
    const code = codeAndLength >> 6;
    let length = codeAndLength & 0x3f;
    let bodyAt = at + 2;
    if (length === 0x3f) {
      if (at + 6 > end) throw new Error(`long tag header at byte ${at} runs past the end`);
      length = bytes.readUInt32LE(at + 2);
      bodyAt = at + 6;
    }
    if (bodyAt + length > end) {
      throw new Error(`tag ${code} at byte ${at} claims ${length} bytes, only ${end - bodyAt} remain`);
    }
    tags.push({ code, offset: at, bodyOffset: bodyAt, length });
    at = bodyAt + length;
    if (code === TagCode.End) {
      if (at !== end) throw new Error(`End tag at byte ${tags.at(-1).offset}, but ${end - at} bytes follow it`);
      return tags;
    }
  }
}

// Size in bytes of the RECT at `offset` (5-bit field width, then four fields).
function rectBytes(bytes, offset) {
  const nbits = bytes[offset] >> 3;
  return Math.ceil((5 + 4 * nbits) / 8);
}

export class SwfFile {
  constructor(bytes) {
    this.bytes = bytes;
    const signature = bytes.subarray(0, 3).toString("latin1");
    if (signature !== "FWS") throw new Error(`signature is "${signature}", expected "FWS" (uncompressed)`);
    this.version = bytes[3];
    const declared = bytes.readUInt32LE(4);
    if (declared !== bytes.length) throw new Error(`header says ${declared} bytes, the file has ${bytes.length}`);
    const tagsAt = 8 + rectBytes(bytes, 8) + 4;
    this.rawTags = walkTags(bytes, tagsAt, bytes.length);
    this.codes = this.rawTags.map((t) => t.code);

    this.movie = parseSwf(new Uint8Array(bytes.buffer, bytes.byteOffset, bytes.length));
    this.header = this.movie.header;
    this.tags = this.movie.tags;
    checkParsedTags(this.tags, "movie");
    // swf-parser leaves out the End tag.
    if (this.tags.length !== this.rawTags.length - 1) {
      throw new Error(`swf-parser read ${this.tags.length} tags, the walk found ${this.rawTags.length - 1}`);
    }
    this.frames = splitFrames(this.tags);
    if (this.header.frameCount !== this.frames.length) {
      throw new Error(`header says ${this.header.frameCount} frames, the movie shows ${this.frames.length}`);
    }
  }

  get width() {
    return (this.header.frameSize.xMax - this.header.frameSize.xMin) / 20;
  }

  get height() {
    return (this.header.frameSize.yMax - this.header.frameSize.yMin) / 20;
  }

  get frameRate() {
    return this.header.frameRate.epsilons / 256;
  }

  // Names of the tags in file order, End left out: ["SetBackgroundColor", "DefineBitmap", ...].
  tagNames() {
    return this.tags.map((t) => TagType[t.type]);
  }

  // Every PlaceObject record, with the index of the frame it belongs to.
  placements() {
    const out = [];
    this.frames.forEach((tags, frame) => {
      for (const t of tags) if (t.type === TagType.PlaceObject) out.push({ frame, ...t });
    });
    return out;
  }

  // Action bytes of the frame's DoAction tags (frame counted from 0).
  frameActions(frame) {
    return this.frames[frame].filter((t) => t.type === TagType.DoAction).map((t) => Buffer.from(t.actions));
  }

  // Every PlaceObject record of this depth, in file order.
  placementsAt(depth) {
    return this.placements().filter((p) => p.depth === depth);
  }

  // The character definition with this id.
  character(id) {
    return this.tags.find((t) => t.id === id);
  }
}

// The names of the events a clip action runs on: ["keyDown"], ["load", "enterFrame"], ...
export function clipEventNames(clipAction) {
  return Object.entries(clipAction.events)
    .filter(([, on]) => on)
    .map(([name]) => name);
}

// Fails on any tag swf-parser could not read (it keeps those as raw bytes) and on a
// sprite whose frame count differs from the frames it shows, at any nesting depth.
function checkParsedTags(tags, where) {
  tags.forEach((t, i) => {
    if (t.type === TagType.Raw || t.type === TagType.RawBody) {
      throw new Error(`${where}: swf-parser could not read tag ${i}`);
    }
    if (t.type === TagType.DefineSprite) {
      const inner = `${where} > sprite ${t.id}`;
      checkParsedTags(t.tags, inner);
      const shown = splitFrames(t.tags).length;
      if (shown !== t.frameCount) throw new Error(`${inner}: says ${t.frameCount} frames, shows ${shown}`);
    }
  });
}

// Tags grouped by frame: each group ends with its ShowFrame (excluded); tags after the
// last ShowFrame are not a frame.
export function splitFrames(tags) {
  const frames = [];
  let current = [];
  for (const t of tags) {
    if (t.type === TagType.ShowFrame) {
      frames.push(current);
      current = [];
    } else {
      current.push(t);
    }
  }
  return frames;
}

export function readSwf(file) {
  const bytes = fs.readFileSync(file);
  try {
    return new SwfFile(bytes);
  } catch (e) {
    e.message = `${file}: ${e.message}`;
    throw e;
  }
}
