// Prints the pinyin of each line read from stdin, one line each: upper case, no tones,
// syllables apart, "ü" as "U" (the form of the app's run-time sort keys).
// Usage: node region_readings.mjs <path of pinyin-pro's dist/index.mjs> < names
import { readFileSync } from 'node:fs';
import { pathToFileURL } from 'node:url';

const { pinyin } = await import(pathToFileURL(process.argv[2]).href);
const names = readFileSync(0, 'utf8').split('\n').filter((name) => name.length > 0);
for (const name of names) {
    const syllables = pinyin(name, { toneType: 'none', type: 'array', nonZh: 'consecutive' });
    process.stdout.write(syllables.join(' ').replaceAll('ü', 'u').toUpperCase() + '\n');
}
