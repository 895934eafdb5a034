// The pixels of a screenshot a test counts as drawn on (a mask), and the lines of text and
// the words they form.

// A mask of `picture`: 1 where `drawn(r, g, b)` holds.
export function maskOf(picture, drawn) {
  const mask = new Uint8Array(picture.width * picture.height);
  for (let i = 0; i < mask.length; i++) {
    const [r, g, b] = picture.rgb.subarray(3 * i, 3 * i + 3);
    mask[i] = drawn(r, g, b) ? 1 : 0;
  }
  return { width: picture.width, height: picture.height, mask };
}

export function marked(m, x, y) {
  return x >= 0 && y >= 0 && x < m.width && y < m.height && m.mask[y * m.width + x] === 1;
}

// The bands of rows holding marked pixels, as { top, bottom }: one per line of text. Up to
// `gap` blank rows inside a band are bridged (a line and its underline).
export function rowBands(m, gap = 0) {
  const bands = [];
  let open = null;
  for (let y = 0; y < m.height; y++) {
    let any = false;
    for (let x = 0; x < m.width && !any; x++) any = marked(m, x, y);
    if (any && !open) open = { top: y, bottom: y };
    else if (any) open.bottom = y;
    else if (open && y - open.bottom > gap) {
      bands.push(open);
      open = null;
    }
  }
  if (open) bands.push(open);
  return bands;
}

// The words of a band, as { left, right }: runs of columns holding marked pixels, gaps
// narrower than `gap` columns bridged.
export function wordSpans(m, band, gap) {
  const found = [];
  let open = null;
  for (let x = 0; x < m.width; x++) {
    let any = false;
    for (let y = band.top; y <= band.bottom && !any; y++) any = marked(m, x, y);
    if (!any) continue;
    if (open && x - open.right - 1 < gap) open.right = x;
    else {
      if (open) found.push(open);
      open = { left: x, right: x };
    }
  }
  if (open) found.push(open);
  return found;
}
