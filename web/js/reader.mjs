// What a screen reader finds. The canvas is one picture to a screen reader;
// beside it, out of sight, stand the keyboard places as a list box whose
// active option follows the yellow ring, and the counter and the two panels
// as lines of text. Every name carries its value ("Kreis 1, Platz 2:
// leer"), in the game's own words. What changes without the ring moving (a
// stone picked up, the points) is said once through a polite live region.
import { el } from './dom.mjs';
import { now, queued, text } from './game.mjs';
import { boardEntryCount, captions, elements, ElementKind, firstOfferEntry, keyPlaceCount, ReviewEntry, Ring } from './tables.mjs';
import { qsTranslate } from './texts.mjs';
import { reviewShown } from './reviewview.mjs';

// The board's lines that are buttons, pressed as their drawn ones: the
// invitation's controls, the review's control after a puzzle and the
// review's own buttons; null for a line of text.
function pressOf(i) {
  if (i === ReviewEntry.Control) return () => queued('tl_open_review');
  if (i >= ReviewEntry.FirstButton) return () => queued('tl_review_command', i - ReviewEntry.FirstButton);
  if (i >= firstOfferEntry && i < ReviewEntry.Control) return () => queued('tl_choose_offer', i - firstOfferEntry);
  return null;
}

// Built once the board is shown: the first frame does not wait for it.
let r = null; // {places, spoken, nodes, names, active, flushElement}
let mayFocus = () => true;

// focusAllowed(): whether the list box may take the focus now (not while a
// box or the help has it).
export function buildReader(focusAllowed) {
  mayFocus = focusAllowed;
  const places = el('div', { id: 'places', class: 'offscreen', role: 'listbox', 'aria-label': qsTranslate('Board', captions.boardName), tabindex: '-1' });
  const panels = el('div', { id: 'panels', class: 'offscreen' });
  const spoken = el('div', { id: 'spoken', class: 'offscreen', 'aria-live': 'polite' });
  // The guided puzzle's callout, read as it comes and again when a refused
  // move shows it again; its button beside it, for a screen reader's press.
  const guide = el('div', { id: 'guide-spoken', class: 'offscreen', 'aria-live': 'assertive' });
  const guideButton = el('button', { id: 'guide-button', class: 'offscreen', type: 'button', hidden: '' });
  guideButton.addEventListener('click', () => queued('tl_end_guide'));
  const nodes = [];
  for (let i = 0; i < boardEntryCount; i++) {
    // The invitation's controls are buttons, pressed as its drawn ones.
    const press = pressOf(i);
    const node = i < keyPlaceCount ? el('div', { id: 'place-' + i, role: 'option' })
      : press ? el('button', { type: 'button', class: 'offer', onclick: press })
        : el('div');
    (i < keyPlaceCount ? places : panels).append(node);
    nodes.push(node);
  }
  document.getElementById('app').append(places, panels, spoken, guide, guideButton);
  const flushElement = elements.findIndex((e) => e.kind === ElementKind.Switch);
  r = { places, spoken, nodes, names: [], active: -1, flushElement, guide, guideButton, guideSaid: null, reviewAnalysed: false };
  tellReader();
  tellGuide();
}

export function tellGuide() {
  if (!r) return;
  const said = text('tl_guide_text');
  const button = text('tl_guide_button');
  const refusals = now('tl_guide_refusals');
  const key = said + '\u0000' + refusals;
  if (key === r.guideSaid) return;
  r.guideSaid = key;
  r.guideButton.hidden = !said;
  r.guideButton.textContent = button;
  // Emptied first, so that the same words are read again.
  r.guide.textContent = '';
  if (said) setTimeout(() => { r.guide.textContent = said; }, 30);
}

export function readerLanguageChanged() {
  if (r) r.places.setAttribute('aria-label', qsTranslate('Board', captions.boardName));
}

export function tellReader() {
  if (!r) return;
  const active = now('tl_key_ring', Ring.Shown) ? now('tl_key_ring', Ring.Place) : -1;
  const flushShown = !!now('tl_element_visible', r.flushElement);
  const news = [];
  r.nodes.forEach((node, i) => {
    const name = text('tl_board_entry_name', i);
    if (name === r.names[i]) return;
    node.textContent = name;
    // Said once when it changes under the ring or in a panel; a move of
    // the ring is said by the list box itself.
    const first = r.names[i] === undefined;
    // The review's sentence is said as its turning point, once, below.
    const said = i >= keyPlaceCount && i !== ReviewEntry.Sentence;
    if (!first && name && (said || (i === active && active === r.active))) news.push(name);
    r.names[i] = name;
  });
  r.nodes[keyPlaceCount - 1].hidden = !flushShown;
  // Lines that show nothing now are not there.
  r.nodes.forEach((node, i) => { if (i >= keyPlaceCount + 3) node.hidden = !r.names[i]; });
  if (active !== r.active) {
    if (active >= 0) {
      r.places.setAttribute('aria-activedescendant', 'place-' + active);
      r.nodes.forEach((node, i) => node.setAttribute('aria-selected', String(i === active)));
      // The list box needs the focus for its active option to be read;
      // the page's keys still arrive, since they are heard on the document.
      if (mayFocus()) r.places.focus({ preventScroll: true });
    } else {
      r.places.removeAttribute('aria-activedescendant');
    }
    r.active = active;
  }
  // The review's turning point, once its solve is in.
  const analysed = !!(reviewShown && reviewShown.open && reviewShown.analysed);
  if (analysed && !r.reviewAnalysed) news.push(reviewShown.spokenTurningPoint);
  r.reviewAnalysed = analysed;
  if (news.length) r.spoken.textContent = news.join('. ');
}
