// The board's texts: one bold family in three sizes (board pixels), as the
// desktop draws them; the windows' labels take the same family. Nothing
// here touches the page: the benchmark's floor page is written from it too.
import { TextStyle } from './tables.mjs';

export const FONT_SIZES = { [TextStyle.Caption]: 13, [TextStyle.Counter]: 64, [TextStyle.Panel]: 19 };
export const boardFont = (px) => `bold ${px}px Arial, "Liberation Sans", Helvetica, sans-serif`;
