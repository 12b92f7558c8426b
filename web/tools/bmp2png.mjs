// Converts the generator's 8-bit palette BMPs to palette PNGs for the page,
// pixel for pixel (same palette, same indices), so the page shows exactly
// the pictures the desktop shows. Usage: node bmp2png.mjs in.bmp out.png
import { readFileSync, writeFileSync } from 'node:fs';
import { deflateSync } from 'node:zlib';

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
  const out = Buffer.alloc(12 + data.length);
  out.writeUInt32BE(data.length, 0);
  out.write(type, 4, 'latin1');
  data.copy(out, 8);
  out.writeUInt32BE(crc32(out.subarray(4, 8 + data.length)), 8 + data.length);
  return out;
}

export function bmpToPng(bmp) {
  if (bmp.toString('latin1', 0, 2) !== 'BM') throw new Error('not a BMP');
  const pixelOffset = bmp.readUInt32LE(10);
  const headerSize = bmp.readUInt32LE(14);
  const width = bmp.readInt32LE(18);
  const rawHeight = bmp.readInt32LE(22);
  const bits = bmp.readUInt16LE(28);
  const compression = bmp.readUInt32LE(30);
  if (bits !== 8 || compression !== 0) throw new Error(`only 8-bit uncompressed BMPs (got ${bits} bits, ${compression})`);
  const colours = bmp.readUInt32LE(46) || 256;
  const height = Math.abs(rawHeight);
  const bottomUp = rawHeight > 0;

  const plte = Buffer.alloc(colours * 3);
  for (let i = 0; i < colours; i++) {
    const at = 14 + headerSize + i * 4; // B, G, R, reserved
    plte[i * 3] = bmp[at + 2];
    plte[i * 3 + 1] = bmp[at + 1];
    plte[i * 3 + 2] = bmp[at];
  }
  const stride = (width + 3) & ~3;
  const raw = Buffer.alloc((width + 1) * height);
  for (let y = 0; y < height; y++) {
    const src = pixelOffset + (bottomUp ? height - 1 - y : y) * stride;
    raw[y * (width + 1)] = 0; // filter: none
    bmp.copy(raw, y * (width + 1) + 1, src, src + width);
  }
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0);
  ihdr.writeUInt32BE(height, 4);
  ihdr[8] = 8; // bit depth
  ihdr[9] = 3; // palette
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', ihdr),
    chunk('PLTE', plte),
    chunk('IDAT', deflateSync(raw, { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

if (process.argv[1] && import.meta.url.endsWith(process.argv[1].split('/').pop())) {
  const [input, output] = process.argv.slice(2);
  writeFileSync(output, bmpToPng(readFileSync(input)));
}
