// The page's language, decided before the first paint, so that the menu bar
// written into the page shows in it at once: the language the player chose
// (kept with the settings by js/keep.mjs under the key below), else the
// first of the browser's languages that the game has, else German. Written
// into the page by web/tools/firstpaint.mjs (without these comment lines)
// and allowed by its hash in the page's policy; js/texts.mjs takes the
// result from the page's lang attribute.
(function (codes) {
  var chosen;
  try { chosen = JSON.parse(localStorage.getItem('tiraluk.settings')).language; } catch (e) { chosen = undefined; }
  if (codes.indexOf(chosen) < 0) {
    chosen = 'de';
    var wanted = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ''];
    for (var i = 0; i < wanted.length; i++) {
      var code = String(wanted[i]).toLowerCase().split(/[-_.@]/)[0];
      if (codes.indexOf(code) >= 0) { chosen = code; break; }
    }
  }
  document.documentElement.lang = chosen;
})(@LANGUAGES@);
