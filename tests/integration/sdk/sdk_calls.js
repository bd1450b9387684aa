// Drives the client SDK, unmodified, against a running quibbo-server:
//   node sdk_calls.js http://127.0.0.1:PORT/parse APP_ID
// Each step prints "ok NAME" or "FAIL NAME: why"; the exit status is 1 when a
// step failed. Access refusals are compared with the same request sent with
// headers, which is how the game's own client talks to the server.
'use strict';

const Parse = require('parse/node');
const assert = require('node:assert/strict');

const [serverURL, appId] = process.argv.slice(2);
Parse.initialize(appId);
Parse.serverURL = serverURL;
Parse.User.enableUnsafeCurrentUser();

let failures = 0;

async function step(name, body) {
  try {
    await body();
    console.log(`ok ${name}`);
  } catch (e) {
    failures++;
    const why = e instanceof Parse.Error ? `code ${e.code}: ${e.message}` : (e && e.stack) || String(e);
    console.log(`FAIL ${name}: ${why}`);
  }
}

// The answer to a request sent with headers, as the game's client sends it.
async function withHeaders(method, path, token, body) {
  const headers = {'X-Parse-Application-Id': appId, 'Content-Type': 'application/json'};
  if (token) headers['X-Parse-Session-Token'] = token;
  const res = await fetch(serverURL + path, {method, headers, body: body && JSON.stringify(body)});
  return {status: res.status, json: await res.json()};
}

// The error a promise is rejected with (it must be rejected with a Parse.Error).
async function refusal(promise) {
  try {
    await promise;
  } catch (e) {
    assert.ok(e instanceof Parse.Error, `not a Parse.Error: ${e}`);
    return e;
  }
  assert.fail('the call was not refused');
}

function sameMs(a, b) {
  assert.ok(a instanceof Date, `not a Date: ${a}`);
  assert.equal(a.getTime(), b.getTime());
}

async function main() {
  const stamp = Date.now().toString(36);
  let bob, bobToken, alice, aliceToken, artist, doodle;
  const when = new Date(Date.UTC(2024, 4, 1, 12, 34, 56, 789));

  await step('signUp', async () => {
    bob = await Parse.User.signUp(`bob_${stamp}`, 'pw-bob-1');
    bobToken = bob.getSessionToken();
    assert.ok(bobToken);
    alice = await Parse.User.signUp(`alice_${stamp}`, 'pw-alice-1', {nickname: 'Alice', secretNote: 'mine'});
    assert.ok(alice.id);
  });

  await step('logIn', async () => {
    alice = await Parse.User.logIn(`alice_${stamp}`, 'pw-alice-1');
    aliceToken = alice.getSessionToken();
    assert.ok(aliceToken);
    assert.equal(alice.get('nickname'), 'Alice');
  });

  await step('logIn with a wrong password', async () => {
    const e = await refusal(Parse.User.logIn(`alice_${stamp}`, 'wrong'));
    assert.equal(e.code, Parse.Error.OBJECT_NOT_FOUND);
    // The failed log-in must not have replaced the signed-in user.
    alice = await Parse.User.logIn(`alice_${stamp}`, 'pw-alice-1');
    aliceToken = alice.getSessionToken();
  });

  await step('User.me', async () => {
    const me = await Parse.User.me(aliceToken);
    assert.equal(me.id, alice.id);
    assert.equal(me.get('username'), `alice_${stamp}`);
  });

  await step('save with a pointer and an int array', async () => {
    artist = new Parse.Object('Artist');
    artist.set('name', 'Alice the artist');
    await artist.save();
    doodle = new Parse.Object('Doodle');
    doodle.set({title: 'cat', artistObj: artist, tags: [1, 2, 3], plays: 0, when, note: 'first'});
    await doodle.save();
    assert.ok(doodle.id);
    assert.ok(doodle.createdAt instanceof Date);
  });

  await step('fetch', async () => {
    const copy = await new Parse.Object('Doodle', {objectId: doodle.id}).fetch();
    assert.equal(copy.get('title'), 'cat');
    assert.equal(copy.get('artistObj').id, artist.id);
    assert.equal(copy.get('artistObj').className, 'Artist');
    assert.deepEqual(copy.get('tags'), [1, 2, 3]);
    sameMs(copy.get('when'), when);
  });

  await step('fetch with include', async () => {
    const query = new Parse.Query('Doodle').include('artistObj');
    const copy = await query.get(doodle.id);
    assert.equal(copy.get('artistObj').get('name'), 'Alice the artist');
  });

  await step('increment', async () => {
    doodle.increment('plays');
    doodle.increment('plays', 2);
    await doodle.save();
    assert.equal(doodle.get('plays'), 3);
    const copy = await new Parse.Object('Doodle', {objectId: doodle.id}).fetch();
    assert.equal(copy.get('plays'), 3);
  });

  await step('addUnique and remove', async () => {
    doodle.addUnique('tags', 4);
    doodle.addUnique('tags', 2);
    await doodle.save();
    doodle.remove('tags', 1);
    await doodle.save();
    const copy = await new Parse.Object('Doodle', {objectId: doodle.id}).fetch();
    assert.deepEqual(copy.get('tags'), [2, 3, 4]);
  });

  await step('unset', async () => {
    doodle.unset('note');
    await doodle.save();
    const copy = await new Parse.Object('Doodle', {objectId: doodle.id}).fetch();
    assert.equal(copy.has('note'), false);
  });

  const kind = `q_${stamp}`;
  let batch = [];
  await step('saveAll', async () => {
    for (let hot = 1; hot <= 5; hot++) {
      const d = new Parse.Object('Doodle');
      d.set({kind, hot, artistObj: artist, when: new Date(when.getTime() + hot * 1000)});
      if (hot % 2 === 1) d.set('odd', true);
      batch.push(d);
    }
    await Parse.Object.saveAll(batch);
    for (const d of batch) assert.ok(d.id);
  });

  await step('query with where, order, limit, skip and include', async () => {
    const query = new Parse.Query('Doodle').equalTo('kind', kind).greaterThan('hot', 1);
    query.descending('hot').limit(2).skip(1).include('artistObj');
    const found = await query.find();
    assert.deepEqual(found.map((d) => d.get('hot')), [4, 3]);
    assert.equal(found[0].get('artistObj').get('name'), 'Alice the artist');
    sameMs(found[0].get('when'), new Date(when.getTime() + 4000));
  });

  await step('query on a date', async () => {
    const query = new Parse.Query('Doodle').equalTo('kind', kind);
    query.lessThan('when', new Date(when.getTime() + 2500)).ascending('hot');
    assert.deepEqual((await query.find()).map((d) => d.get('hot')), [1, 2]);
  });

  await step('count', async () => {
    assert.equal(await new Parse.Query('Doodle').equalTo('kind', kind).count(), 5);
  });

  await step('containedIn', async () => {
    const query = new Parse.Query('Doodle').equalTo('kind', kind).containedIn('hot', [2, 5, 9]).ascending('hot');
    assert.deepEqual((await query.find()).map((d) => d.get('hot')), [2, 5]);
  });

  await step('exists and doesNotExist', async () => {
    const odd = new Parse.Query('Doodle').equalTo('kind', kind).exists('odd').ascending('hot');
    assert.deepEqual((await odd.find()).map((d) => d.get('hot')), [1, 3, 5]);
    const even = new Parse.Query('Doodle').equalTo('kind', kind).doesNotExist('odd').ascending('hot');
    assert.deepEqual((await even.find()).map((d) => d.get('hot')), [2, 4]);
  });

  await step('select', async () => {
    const query = new Parse.Query('Doodle').equalTo('kind', kind).select('hot').ascending('hot');
    const found = await query.find();
    assert.deepEqual(found.map((d) => d.get('hot')), [1, 2, 3, 4, 5]);
    assert.equal(found[0].has('kind'), false);
  });

  await step('first', async () => {
    const top = await new Parse.Query('Doodle').equalTo('kind', kind).descending('hot').first();
    assert.equal(top.get('hot'), 5);
  });

  await step("another user's private field, as with headers", async () => {
    const sdk = await Parse.User.createWithoutData(alice.id).fetch({sessionToken: bobToken});
    const raw = await withHeaders('GET', `/users/${alice.id}`, bobToken);
    assert.equal(raw.status, 200);
    assert.deepEqual(Object.keys(sdk.toJSON()).sort(), Object.keys(raw.json).sort());
    assert.equal(sdk.has('secretNote'), false);
    assert.equal(sdk.has('username'), false);
  });

  await step('a foreign write, refused as with headers', async () => {
    const theirs = new Parse.Object('Doodle', {objectId: doodle.id});
    theirs.set('title', 'dog');
    const e = await refusal(theirs.save(null, {sessionToken: bobToken}));
    const raw = await withHeaders('PUT', `/classes/Doodle/${doodle.id}`, bobToken, {title: 'dog'});
    assert.equal(raw.status, 403);
    assert.equal(e.code, raw.json.code);
    assert.equal(e.message, raw.json.error);
    const copy = await new Parse.Object('Doodle', {objectId: doodle.id}).fetch();
    assert.equal(copy.get('title'), 'cat');
  });

  await step('a master key grants nothing, as with headers', async () => {
    Parse.masterKey = 'guessed-master-key';
    const theirs = new Parse.Object('Doodle', {objectId: doodle.id});
    theirs.set('title', 'dog');
    let e, unknown;
    try {
      e = await refusal(theirs.save(null, {useMasterKey: true, sessionToken: bobToken}));
      unknown = await refusal(new Parse.Query('Doodle').find({useMasterKey: true, sessionToken: 'r:none'}));
    } finally {
      Parse.masterKey = undefined;
    }
    assert.equal(e.code, 119);
    assert.equal(unknown.code, Parse.Error.INVALID_SESSION_TOKEN);
  });

  await step('a foreign delete, refused as with headers', async () => {
    const e = await refusal(new Parse.Object('Doodle', {objectId: doodle.id}).destroy({sessionToken: bobToken}));
    const raw = await withHeaders('DELETE', `/classes/Doodle/${doodle.id}`, bobToken);
    assert.equal(e.code, raw.json.code);
    assert.equal(e.message, raw.json.error);
  });

  await step('a wrong application id, refused as with headers', async () => {
    Parse.initialize(`${appId}-other`);
    let e;
    try {
      e = await refusal(new Parse.Query('Doodle').find());
    } finally {
      Parse.initialize(appId);
    }
    assert.equal(e.code, 119);
  });

  await step('destroy', async () => {
    await doodle.destroy();
    const e = await refusal(new Parse.Object('Doodle', {objectId: doodle.id}).fetch());
    assert.equal(e.code, Parse.Error.OBJECT_NOT_FOUND);
  });

  await step('destroyAll', async () => {
    await Parse.Object.destroyAll(batch);
    assert.equal(await new Parse.Query('Doodle').equalTo('kind', kind).count(), 0);
  });

  await step('logOut', async () => {
    await Parse.User.logOut();
    assert.equal(Parse.User.current(), null);
    const e = await refusal(Parse.User.me(aliceToken));
    assert.equal(e.code, Parse.Error.INVALID_SESSION_TOKEN);
  });

  console.log(failures === 0 ? 'all steps passed' : `${failures} steps failed`);
  process.exitCode = failures === 0 ? 0 : 1;
}

main().catch((e) => {
  console.log(`FAIL script: ${(e && e.stack) || e}`);
  process.exitCode = 1;
});
