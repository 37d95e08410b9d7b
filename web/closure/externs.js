/**
 * @fileoverview Property names the optimiser must keep (it renames every name no definition of its
 * own declares): what the page (web/page.js) and the game's own JavaScript share, and the browser
 * interfaces the game calls.
 * @externs
 */
var BrivoltKeptNames = {};
// SDL's audio state on the module: the page resumes and suspends its context.
BrivoltKeptNames.SDL2;
BrivoltKeptNames.audioContext;
// The page's share hand-off, called by the game's share sheet.
BrivoltKeptNames.brivoltShare;
// Browser interfaces behind the game's devices.
BrivoltKeptNames.vibrate;
BrivoltKeptNames.clipboard;
BrivoltKeptNames.writeText;
BrivoltKeptNames.onLine;
BrivoltKeptNames.userActivation;
BrivoltKeptNames.localStorage;
BrivoltKeptNames.getItem;
BrivoltKeptNames.setItem;
