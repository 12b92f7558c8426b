// What the board's drawings share: a text broken into lines for a width,
// and an arrow drawn twice, dark and wide under light and narrow, so it
// reads on the dark wood, the light wood and every stone alike.

// The text's lines, broken at spaces to the width in the context's font.
export function linesOf(ctx, value, w) {
  const out = [];
  let line = '';
  for (const word of value.split(' ')) {
    const next = line ? line + ' ' + word : word;
    if (line && ctx.measureText(next).width > w) {
      out.push(line);
      line = word;
    } else {
      line = next;
    }
  }
  if (line) out.push(line);
  return out;
}

// From one point to another, its head at the second.
export function arrow(ctx, from, to, light, dark) {
  const angle = Math.atan2(from[1] - to[1], from[0] - to[0]);
  const head = [to, [to[0] + 12 * Math.cos(angle + 0.49), to[1] + 12 * Math.sin(angle + 0.49)],
    [to[0] + 12 * Math.cos(angle - 0.49), to[1] + 12 * Math.sin(angle - 0.49)]];
  for (const [colour, width] of [[dark, 6], [light, 3]]) {
    ctx.strokeStyle = colour;
    ctx.fillStyle = colour;
    ctx.lineWidth = width;
    ctx.beginPath();
    ctx.moveTo(...from);
    ctx.lineTo(...to);
    ctx.stroke();
    ctx.beginPath();
    ctx.moveTo(...head[0]);
    ctx.lineTo(...head[1]);
    ctx.lineTo(...head[2]);
    ctx.closePath();
    ctx.fill();
    ctx.stroke();
  }
}
