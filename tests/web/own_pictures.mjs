// The player's own picture in the browser build on a phone (Debian's
// Chromium emulating a 390 x 844 phone with touch): the add tile of the
// gallery's "My pictures" page, its file input (the browser decodes the
// photo), the card maker, the card made and scratched, a save, a reload (the
// data only in IndexedDB), the card's tile in the gallery, its saved state
// loaded, and its deletion. A file that is no picture is refused with its
// message. Screenshots of every step are left in the output folder.
//
//   node own_pictures.mjs SITE_FOLDER OUTPUT_FOLDER
//
// The photo is made for the test with ImageMagick (scripts/setup.sh
// installs it). The data folder's configuration gives the test-ad service no
// fill, so no full-screen ad covers the screen.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { openSite } from './browser.mjs';

const [site, output] = process.argv.slice(2);
if (!site || !fs.existsSync(path.join(site, 'sw.js')))
  throw new Error(`no browser build at ${site}: build it with scripts/build-web.sh (scripts/build.sh runs it)`);
const kNoFill = '{"testAds": {"fillRate": 0.0}}';
const kMine = 'Canvas/Grid/PageMine';

async function shot(app, name) {
  await app.frames(3);
  fs.writeFileSync(path.join(output, name + '.png'), await app.page.screenshot());
}

// Opens the own pictures' first page of the gallery.
async function toMyPictures(app) {
  await app.waitForScreen('S_Main');
  for (let i = 0; i < 2; ++i) await app.tap('Canvas/PagerBar/NextButton');
  await app.waitForElement(kMine + '/AddTile');
}

// Picks `file` with the add tile's "Choose a picture".
async function choose(app, file) {
  await app.tap(kMine + '/AddTile');
  await app.waitForElement('Canvas/AddPanel/Window/ChooseButton');
  const [chooser] = await Promise.all([
    app.page.waitForEvent('filechooser', { timeout: 20000 }),
    app.tap('Canvas/AddPanel/Window/ChooseButton'),
  ]);
  await chooser.setFiles(file);
}

async function ownList(app) {
  const bytes = await app.readData('own/pictures.json');
  return bytes ? JSON.parse(String(bytes)).pictures : [];
}

test('a photo becomes a card on a phone, is scratched, saved, reloaded and deleted', async (t) => {
  fs.mkdirSync(output, { recursive: true });
  const photo = path.join(output, 'photo.jpg');
  execFileSync('convert', ['-size', '900x700', 'gradient:#3060c0-#f0d090', '-fill', '#202020', '-draw',
    'circle 450,380 450,200', '-fill', '#f8f8f8', '-draw', 'rectangle 120,80 320,260', '-quality', '85', photo]);
  const notPicture = path.join(output, 'notes.txt');
  fs.writeFileSync(notPicture, 'not a picture');

  const { app } = await openSite(t, site, { config: kNoFill, width: 390, height: 844, dpr: 2 });
  await app.waitForScreen('S_Start');
  await app.tap('Canvas/StartButton');
  await toMyPictures(app);
  await shot(app, 'own-1-my-pictures');

  // A file that is not a picture: the card maker says so and adds nothing.
  await choose(app, notPicture);
  await app.waitForScreen('S_ownPicture');
  await app.waitForElement('Canvas/MessagePanel/Window/OKButton');
  await shot(app, 'own-2-refused');
  await app.tap('Canvas/MessagePanel/Window/OKButton');
  await toMyPictures(app);
  assert.deepEqual(await ownList(app), []);

  // The photo: the card maker, then the card on the scratch screen.
  await choose(app, photo);
  await app.waitForScreen('S_ownPicture');
  await app.waitForElement('Canvas/AcceptButton');
  await shot(app, 'own-3-card-maker');
  await app.tap('Canvas/ZoomInButton');
  await app.tap('Canvas/AcceptButton');
  await app.waitForScreen('S_fingerEdit');
  await app.until(() => Module.FS.analyzePath('/data/own/pictures.json').exists, null, 20, 'the own pictures list');
  const [card] = await ownList(app);
  assert.ok(card && card.id >= 500000, 'no card in the list');
  await shot(app, 'own-4-scratch');

  const banner = await app.waitForElement('Canvas/BannerArea');
  const panel = await app.waitForElement('Canvas/Footer/UIPanel');
  const y = (banner.y + banner.height + panel.y) / 2;
  await app.stroke({ x: 390 * 0.25, y }, { x: 390 * 0.75, y });
  await app.tap('Canvas/Footer/UIPanel/Rows/SaveButton');
  await app.tap('Canvas/SavePanel/Window/OKButton');
  await app.until((id) => Module.FS.analyzePath(`/data/own/st${id}.png`).exists, card.id, 20, 'the saved state');
  await app.storageIdle();
  await shot(app, 'own-5-saved');
  assert.equal(await app.readData('FILENAME_SAVEDATA').then((b) => String(b).includes(String(card.id))), false,
    'the item save data names the own picture');

  // A new run: the card's tile in the gallery, marked saved, and its state loads.
  await app.reload();
  await app.waitForScreen('S_Start');
  await app.tap('Canvas/StartButton');
  await toMyPictures(app);
  const tile = `${kMine}/OwnTile${card.id}`;
  await app.waitForElement(tile + '/SavedMark');
  await shot(app, 'own-6-gallery-after-reload');
  await app.tap(tile);
  await app.waitForScreen('S_fingerEdit');
  await app.tap('Canvas/Footer/UIPanel/Rows/LoadButton');
  await app.tap('Canvas/LoadPanel/Window/OKButton');
  await shot(app, 'own-7-loaded');

  // Back to the gallery and deleted, after the question.
  await app.tap('Canvas/Footer/UIPanel/Rows/BackButton');
  await toMyPictures(app);
  await app.tap(tile + '/DeleteButton');
  await app.waitForElement('Canvas/DeletePanel/Window/OKButton');
  await shot(app, 'own-8-delete-question');
  await app.tap('Canvas/DeletePanel/Window/OKButton');
  await app.frames(3);
  assert.equal(await app.locate(tile), null, 'the deleted card still has a tile');
  assert.deepEqual(await ownList(app), []);
  assert.equal(await app.readData(`own/${card.id}.png`), null, 'the deleted card left its cover');
  await shot(app, 'own-9-deleted');
  assert.deepEqual(app.log.filter((line) => line.startsWith('page error')), [], 'the page had script errors');
});
