// Small helpers for building the page's elements.

// attrs: class, style (set through the element's style object, which a
// strict Content-Security-Policy allows where a style attribute is not),
// on<event> listeners, and plain attributes.
export function el(tag, attrs, ...children) {
  const node = document.createElement(tag);
  for (const [k, v] of Object.entries(attrs || {})) {
    if (k === 'class') node.className = v;
    else if (k === 'style') Object.assign(node.style, v);
    else if (k.startsWith('on')) node.addEventListener(k.slice(2), v);
    else node.setAttribute(k, v);
  }
  node.append(...children);
  return node;
}

// "&Neu" -> "Neu" with the access letter underlined; returns [node, letter].
export function caption(text) {
  const span = el('span');
  const i = text.indexOf('&');
  if (i < 0 || i === text.length - 1) {
    span.textContent = text;
    return [span, ''];
  }
  span.append(text.slice(0, i), el('u', {}, text[i + 1]), text.slice(i + 2));
  return [span, text[i + 1].toLowerCase()];
}
